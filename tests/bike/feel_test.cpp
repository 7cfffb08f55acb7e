// How the bike feels to ride, with the bike-and-rider template as shipped.
#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
