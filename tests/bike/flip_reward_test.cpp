// Flip payouts through the controller: the score at once, the flip coins and the
// effect 0.5 s of game time later, nothing when the rider has fallen meanwhile.
// The rig's bodies are kinematic, so turning the body object turns the bike.
#include <gtest/gtest.h>

#include <vector>

#include "support/game_harness.h"

namespace {

class FlipRewardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.loadFixture("bike/flip_rig.json");
        game.frames(2);
    }
    // One frame tick per angle, with the body turned to it first.
    void turnThrough(const std::vector<float>& angles) {
        for (float z : angles) {
            game.bike().body->gameObject().setRotation(kv::fromEulerDegrees({0, 0, z}));
            game.frames(1);
        }
    }
    kv::ParticleEffect& effect(const char* name) {
        return *game.object(std::string("Motor/Body/") + name).getComponent<kv::ParticleEffect>();
    }

    gameplay::Game game;
};

TEST_F(FlipRewardTest, FindsTheFlipEffectsByName) {
    EXPECT_EQ(game.bike().backflipParticle.get(), &effect("backflip particle"));
    EXPECT_EQ(game.bike().frontflipParticle.get(), &effect("frontflip particle"));
}

TEST_F(FlipRewardTest, BackFlipScoresAtOnceAndPaysCoinsHalfASecondLater) {
    turnThrough({90, 215, 330});
    EXPECT_EQ(Motorcycle_Controller::score, 100);
    EXPECT_EQ(GUIController::flipAmount, 0);
    EXPECT_FALSE(effect("backflip particle").isPlaying());
    game.frames(28);  // 0.467 s after the flip
    EXPECT_EQ(GUIController::flipAmount, 0);
    game.frames(2);  // 0.5 s
    EXPECT_EQ(GUIController::flipAmount, 100);
    EXPECT_TRUE(effect("backflip particle").isPlaying());
    EXPECT_TRUE(effect("backflip particle/backflip sparks").isPlaying());
    EXPECT_FALSE(effect("frontflip particle").isPlaying());
}

TEST_F(FlipRewardTest, FrontFlipScores150AndPlaysItsOwnEffect) {
    turnThrough({330, 215, 100, 20});
    EXPECT_EQ(Motorcycle_Controller::score, 150);
    game.seconds(0.5f);
    EXPECT_EQ(GUIController::flipAmount, 150);
    EXPECT_TRUE(effect("frontflip particle").isPlaying());
    EXPECT_FALSE(effect("backflip particle").isPlaying());
}

TEST_F(FlipRewardTest, AFallWithinHalfASecondKeepsTheScoreButPaysNoCoins) {
    turnThrough({90, 215, 330});
    game.frames(10);
    game.gui().isFall = true;
    game.seconds(1);
    EXPECT_EQ(Motorcycle_Controller::score, 100);
    EXPECT_EQ(GUIController::flipAmount, 0);
    EXPECT_FALSE(effect("backflip particle").isPlaying());
}

// A level without the flip effects still pays the flip coins.
TEST(FlipRewardWithoutEffects, PaysTheCoins) {
    gameplay::Game game;
    game.loadFixture("bike/flip_rig.json");
    game.world().destroy(&game.object("Motor/Body/backflip particle"));
    game.world().destroy(&game.object("Motor/Body/frontflip particle"));
    game.frames(2);
    for (const float z : {90.0f, 215.0f, 330.0f, 215.0f, 100.0f, 20.0f}) {
        game.bike().body->gameObject().setRotation(kv::fromEulerDegrees({0, 0, z}));
        game.frames(1);
    }
    game.seconds(0.6f);
    EXPECT_EQ(Motorcycle_Controller::score, 250);
    EXPECT_EQ(GUIController::flipAmount, 250);
}

TEST_F(FlipRewardTest, TwoQuickFlipsArePaidIndependently) {
    turnThrough({215, 330, 100, 215, 330});
    EXPECT_EQ(Motorcycle_Controller::score, 200);
    game.seconds(0.6f);
    EXPECT_EQ(GUIController::flipAmount, 200);
}

TEST_F(FlipRewardTest, AnArmedFlipWaitsThroughManyTicks) {
    turnThrough({215, 200, 150, 100, 60, 45});
    EXPECT_TRUE(game.bike().flipArmed());
    game.seconds(2);
    EXPECT_TRUE(game.bike().flipArmed());
    turnThrough({25});
    EXPECT_FALSE(game.bike().flipArmed());
    EXPECT_EQ(Motorcycle_Controller::score, 150);
}

TEST_F(FlipRewardTest, NoFlipIsDetectedWhileNotControllable) {
    Motorcycle_Controller::crashed = true;  // the tick no longer turns control back on
    Motorcycle_Controller::isControllable = false;
    turnThrough({90, 215, 330});
    EXPECT_EQ(Motorcycle_Controller::score, 0);
    EXPECT_FALSE(game.bike().flipArmed());
}

}  // namespace
