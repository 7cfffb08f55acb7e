// The landing thud and the flip chime on the real level: a drop thuds, a harder
// one louder; a paid flip chimes, a fresh attempt's reset does not; the wreck of
// a crash stays silent.
#include <gtest/gtest.h>

#include <algorithm>

#include "bike/ride_sounds.h"
#include "level/body_trigger.h"
#include "support/game_harness.h"

namespace {

class RideSoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.store().setInt("LevelNumber", 1);
        game.loadScene("Main");
        // The rider lands with the bike; a touch of his body on the ground is no crash here.
        bikeObject().getComponentInChildren<BodyTrigger>()->setEnabled(false);
        game.seconds(2);  // the bike has settled on its wheels
    }
    kv::GameObject& bikeObject() { return game.bike().gameObject(); }
    RideSounds& sounds() { return *game.object("Ride Sounds").getComponent<RideSounds>(); }
    kv::SoundSource& thud() { return *sounds().landingThud; }
    kv::SoundSource& chime() { return *sounds().flipChime; }

    static void stopBodiesUnder(kv::GameObject& object) {
        for (kv::RigidBody* body : object.getComponents<kv::RigidBody>()) {
            body->setVelocity({0, 0, 0});
            body->setAngularVelocity({0, 0, 0});
        }
        for (kv::GameObject* child : object.children()) stopBodiesUnder(*child);
    }
    // Lifts the whole bike (still, upright) by `height` and lets it fall; the
    // loudest thud heard on the way down to the ground and a moment after.
    float thudOfADrop(float height) {
        thud().stop();
        thud().volume = 0;
        stopBodiesUnder(bikeObject());
        bikeObject().setPosition(bikeObject().position() + kv::Vec3(0, height, 0));
        // The bike's parts are taken up one by one, which jolts its joints for a step.
        game.frames(3);
        thud().stop();
        float loudest = 0;
        for (int frame = 0; frame < 120; ++frame) {
            game.frames(1);
            if (thud().isPlaying()) loudest = std::max(loudest, thud().volume);
        }
        return loudest;
    }

    gameplay::Game game;
};

TEST_F(RideSoundsTest, SettledRidingMakesNoThud) {
    thud().stop();
    game.seconds(1);
    EXPECT_FALSE(thud().isPlaying());
}

TEST_F(RideSoundsTest, AHarderLandingThudsLouder) {
    const float low = thudOfADrop(0.8f);
    const float high = thudOfADrop(2.5f);
    EXPECT_GT(low, 0);
    EXPECT_GT(high, low);
    EXPECT_LE(high, 0.9f);  // never louder than the scene's thud
}

TEST_F(RideSoundsTest, TheThudRisesFromTheSoftestToTheHardestLanding) {
    const RideSounds& s = sounds();
    EXPECT_EQ(s.thudVolumeFor(s.softestLanding - 0.1f), 0);
    EXPECT_FLOAT_EQ(s.thudVolumeFor(s.softestLanding), 0.9f * s.quietestThud);
    EXPECT_FLOAT_EQ(s.thudVolumeFor(s.hardestLanding), 0.9f);
    EXPECT_FLOAT_EQ(s.thudVolumeFor(s.hardestLanding * 3), 0.9f);
    EXPECT_LT(s.thudVolumeFor(4), s.thudVolumeFor(6));
}

TEST_F(RideSoundsTest, TheWreckOfACrashMakesNoThud) {
    Motorcycle_Controller::crash = true;
    game.frames(1);
    EXPECT_EQ(thudOfADrop(2.5f), 0);
}

TEST_F(RideSoundsTest, APaidFlipChimes) {
    EXPECT_FALSE(chime().isPlaying());
    game.bike().flipReward100();  // the delayed payout of a back flip
    game.frames(1);
    EXPECT_TRUE(chime().isPlaying());
}

TEST_F(RideSoundsTest, FlipCoinsGoingBackToNothingDoNotChime) {
    game.bike().flipReward100();
    game.frames(1);
    chime().stop();
    GUIController::flipAmount = 0;  // a fresh attempt
    game.frames(1);
    EXPECT_FALSE(chime().isPlaying());
    game.bike().flipReward150();
    game.frames(1);
    EXPECT_TRUE(chime().isPlaying());  // the next flip chimes from there
}

TEST_F(RideSoundsTest, AFlipThatPaysNothingAfterAFallDoesNotChime) {
    GUIController::instance->isFall = true;
    game.bike().flipReward100();
    game.frames(1);
    EXPECT_FALSE(chime().isPlaying());
}

}  // namespace
