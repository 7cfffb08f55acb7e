// The rider's lean (the hips joint's target position) and the motor sound's pitch,
// on the real bike standing on flat ground.
#include <gtest/gtest.h>

#include <algorithm>

#include "level/body_trigger.h"
#include "platform/input/input.h"
#include "support/game_harness.h"

namespace {

kv::Vec3 blend(kv::Vec3 from, kv::Vec3 to, float t) {
    return from + (to - from) * t;
}

void expectNear(kv::Vec3 actual, kv::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

class LeanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.loadFixture("bike/flat_ride.json");
        // A long lean tips the standing bike until the rider's body meets the
        // ground; these tests are about the lean, so that touch is no crash here.
        game.object("Motor/Rider/Torso/Body Trigger")
            .getComponent<BodyTrigger>()
            ->setEnabled(false);
        game.frames(5);
    }
    kv::Vec3 target() { return game.bike().hips->targetPosition; }
    float t() { return game.bike().leanSpeed / 60; }

    gameplay::Game game;
};

TEST_F(LeanTest, LeanBackShowsOnlyWhileAFingerIsDown) {
    Motorcycle_Controller& bike = game.bike();
    bike.left = true;
    kv::Vec3 before = target();
    game.frames(1);
    expectNear(target(), blend(before, bike.defaultTargetPosition, t()));
    EXPECT_FALSE(bike.leftORright);

    kv::input().touchDown(1, {100, 600});
    before = target();
    game.frames(1);
    EXPECT_TRUE(bike.leftORright);
    expectNear(target(), blend(before, bike.leanBackwardTargetPosition, t()));
}

TEST_F(LeanTest, BothFlagsBlendBackThenForwardInOneFrame) {
    Motorcycle_Controller& bike = game.bike();
    bike.left = bike.right = true;
    kv::input().touchDown(1, {100, 600});
    const kv::Vec3 before = target();
    game.frames(1);
    expectNear(target(), blend(blend(before, bike.leanBackwardTargetPosition, t()),
                               bike.leanForwardTargetPosition, t()));
}

TEST_F(LeanTest, ReleasingTheLeanReturnsTowardsTheDefault) {
    Motorcycle_Controller& bike = game.bike();
    bike.right = true;
    kv::input().touchDown(1, {100, 600});
    game.seconds(4);
    EXPECT_LT(glm::length(target() - bike.leanForwardTargetPosition), 1e-3f);
    bike.right = false;
    game.seconds(4);
    EXPECT_LT(glm::length(target() - bike.defaultTargetPosition), 1e-3f);
}

TEST_F(LeanTest, TiltLeansOnlyInLandscapeAndOnlySetsFlags) {
    Motorcycle_Controller& bike = game.bike();
    bike.usingAccelerometer = true;
    kv::input().setAcceleration({0.2f, 0, 0});
    kv::input().setOrientation(kv::ScreenOrientation::portrait);
    game.frames(1);
    EXPECT_FALSE(bike.left);
    kv::input().setOrientation(kv::ScreenOrientation::landscapeRight);
    game.frames(1);
    EXPECT_TRUE(bike.left);
    EXPECT_TRUE(bike.leftORright);
    kv::input().setAcceleration({-0.2f, 0, 0});
    game.frames(1);
    EXPECT_TRUE(bike.right);
    EXPECT_TRUE(bike.left);  // tilt never clears a lean
    kv::input().setAcceleration({0, 0, 0});
    kv::input().setOrientation(kv::ScreenOrientation::landscapeLeft);
}

TEST_F(LeanTest, WithTheHipsJointGoneTheTickGoesOn) {
    Motorcycle_Controller& bike = game.bike();
    game.world().destroy(bike.hips.get());
    game.frames(1);
    ASSERT_FALSE(bike.hips);
    bike.left = bike.right = true;
    kv::input().touchDown(1, {100, 600});
    bike.pitch = 1.8f;
    game.frames(1);
    // The lean blends were skipped; the pitch step after them still ran.
    EXPECT_FLOAT_EQ(bike.pitch, 1.8f - 4.0f / 60);
    EXPECT_FLOAT_EQ(bike.audioSource->pitch, bike.pitch);
}

TEST(MotorPitchTest, StaysInRangeAndFallsFromTopToBottomInAThirdOfASecond) {
    gameplay::Game game;
    game.loadFixture("bike/flat_ride.json");
    game.frames(1);
    Motorcycle_Controller& bike = game.bike();
    EXPECT_FLOAT_EQ(bike.pitch, 0.5f);  // clamped from 0 at the first tick
    bike.accelerate = true;
    for (int i = 0; i < 60; ++i) {
        game.frames(1);
        EXPECT_GE(bike.pitch, 0.5f);
        EXPECT_LE(bike.pitch, 1.8f);
    }
    // The top 1.8, less the tick's own decay by 2 per second.
    ASSERT_FLOAT_EQ(bike.pitch, 1.8f - 2.0f / 60);
    bike.accelerate = false;
    int frames = 0;
    while (bike.pitch > 0.5f && frames < 120) {
        game.frames(1);
        ++frames;
        EXPECT_GE(bike.pitch, 0.5f);
    }
    // From the top at 4 per second: about a third of a second.
    EXPECT_NEAR(frames / 60.0f, (1.8f - 0.5f) / 4, 1.5f / 60);
    EXPECT_FLOAT_EQ(bike.audioSource->pitch, 0.5f);
}

}  // namespace
