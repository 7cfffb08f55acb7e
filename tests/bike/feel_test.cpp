// How the bike feels to ride, with the bike-and-rider template as shipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/feel_measures.h"
#include "support/game_harness.h"

namespace {

// Whatever slows the bike when it coasts, full throttle on the flat still reaches
// the top speed the rear wheel's spin allows.
TEST(FeelTest, FullThrottleStillReachesTopSpeed) {
    gameplay::Game game;
    game.loadFixture("bike/flat_ride.json");
    Motorcycle_Controller& bike = game.bike();
    bike.accelerate = true;
    float fastest = 0;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        game.frames(1);
        fastest = std::max(fastest, bike.body->velocity().x);
    }
    EXPECT_GE(fastest, 19.5f);
}

// With no input the bike rolls to a stop on the flat, as a bike does, instead of coasting on.
TEST(FeelTest, CoastingFromTenMetresASecondStopsWithinFortyFiveMetres) {
    const feel::Coast coast = feel::coastOnTheFlat();
    EXPECT_TRUE(coast.stopped) << "still rolling after " << coast.distance << " m";
    EXPECT_LE(coast.distance, 45);
}

// A lean let go in the air stops turning the bike soon after, whether it was short or long,
// so a player can stop a flip where they want it.
TEST(FeelTest, AReleasedLeanStopsTurningTheBikeWithinAboutHalfASecond) {
    for (const float lean : {0.2f, 0.4f, 0.6f}) {
        const feel::Release release = feel::releaseInTheAir(lean);
        EXPECT_GE(release.stopSeconds, 0)
            << "a lean of " << lean << " s still turns at the landing";
        EXPECT_LE(release.stopSeconds, 0.65f) << "a lean of " << lean << " s";
    }
}

// Off level 1's kicker a back flip lands for a lean held anywhere in a window a player can hit,
// and the same holds land at every frame length the game runs at.
TEST(FeelTest, ABackFlipLandsForAWindowOfHoldsAtEveryFrameLength) {
    std::vector<float> holds;
    for (int tenths = 14; tenths <= 26; ++tenths) holds.push_back(tenths / 10.0f);
    std::string table;
    const float window = feel::backFlipWindow(holds, {1 / 30.0f, 1 / 40.0f, 1 / 60.0f}, &table);
    EXPECT_GE(window, 0.4f) << table;
}

}  // namespace
