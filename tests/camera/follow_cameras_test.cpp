// The follow cameras on a scene of plain objects, stepped at 50 frames per second.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/camera_follow.h"
#include "camera/camera_follow_2d.h"
#include "camera/smooth_follow.h"
#include "support/game_harness.h"

namespace {

// Loads small scenes, sets camera fields or moves the target, steps whole frames and compares
// camera positions with hand-worked numbers. One fixture scene has three cameras sharing a target
// plus one that has none; the other has ground that ends, to test the lowest height a camera may
// take. Gaps are measured from one tick to the next, so the expected easing factors hold only at
// this frame length.
constexpr float fiftyFps = 0.02f;

class FollowCameraTest : public ::testing::Test {
  protected:
    // No frame runs here, so a test can still change fields or move the target before the cameras'
    // set-up.
    void SetUp() override { game.loadFixture("camera/follow.json"); }
    kv::GameObject& target() { return game.object("Target"); }
    kv::GameObject& camera(const char* name) { return game.object(name); }
    // The named object must carry a T, since the result is dereferenced unchecked.
    template <class T>
    T& follow(const char* name) {
        return *camera(name).getComponent<T>();
    }
    gameplay::Game game;
};

struct PullCase {
    float minLeft;
    float expectedX;  // target at x 3, MaxRight 10
};

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class SmoothFollowPullTest : public FollowCameraTest,
                             public ::testing::WithParamInterface<PullCase> {};

TEST_P(SmoothFollowPullTest, XIsTheTargetsPulledTowardsMaxRight) {
    auto& smooth = follow<SmoothFollow>("Smooth Camera");
    smooth.MinLeft = GetParam().minLeft;
    smooth.MaxRight = 10;
    game.frames(3, fiftyFps);
    EXPECT_FLOAT_EQ(camera("Smooth Camera").position().x, GetParam().expectedX);
}

// MinLeft acts as a blend factor held to 0..1: 0.5 gives 3 + 0.5 x (10 - 3) = 6.5, while 2 counts
// as 1 and -1 as 0.
INSTANTIATE_TEST_SUITE_P(Pulls, SmoothFollowPullTest,
                         ::testing::Values(PullCase{0, 3}, PullCase{0.5f, 6.5f}, PullCase{1, 10},
                                           PullCase{2, 10}, PullCase{-1, 3}));

TEST_F(FollowCameraTest, SmoothFollowHoldsItsWorldZAndOrientation) {
    target().setPosition({3, 1, -7});
    game.frames(2, fiftyFps);
    EXPECT_FLOAT_EQ(camera("Smooth Camera").position().z, 10);
    const kv::Quat q = camera("Smooth Camera").rotation();
    EXPECT_FLOAT_EQ(q.w, 1);
    EXPECT_FLOAT_EQ(q.x, 0);
}

TEST_F(FollowCameraTest, SmoothFollowClosesFourPercentOfTheHeightGapPerTick) {
    // The camera starts at y 0; it settles at target y 1 + height 5.
    float gap = 6;
    // The gap runs 6, 5.76, 5.53 and so on. It is still about 0.1 after 100 ticks, so the strict
    // check above zero is not upset by rounding.
    for (int i = 0; i < 100; ++i) {
        game.frames(1, fiftyFps);
        const float newGap = 6 - camera("Smooth Camera").position().y;
        EXPECT_NEAR(newGap, gap * 0.96f, 1e-4f);
        EXPECT_GT(newGap, 0);  // approached, never overshot
        // Comparing with the last measured gap keeps rounding errors from adding up over the run.
        gap = newGap;
    }
}

TEST_F(FollowCameraTest, SmoothFollowStandsStillOnceItsTargetIsGone) {
    game.world().destroy(&target());
    game.frames(1, fiftyFps);  // destruction takes effect at the end of the frame
    // Taken after the destroying frame, in which the camera may still have followed the target.
    const kv::Vec3 before = camera("Smooth Camera").position();
    game.frames(5, fiftyFps);
    EXPECT_EQ(camera("Smooth Camera").position(), before);
}

TEST_F(FollowCameraTest, CameraFollow2DCopiesXAndYAndKeepsItsZ) {
    game.frames(1, fiftyFps);
    EXPECT_EQ(camera("Flat Camera").position(), kv::Vec3(3, 1, 7));
    target().setPosition({-4, 9, 2});
    game.frames(1, fiftyFps);
    EXPECT_EQ(camera("Flat Camera").position(), kv::Vec3(-4, 9, 7));
}

TEST_F(FollowCameraTest, CameraFollow2DJumpsToANewTarget) {
    game.frames(1, fiftyFps);
    kv::GameObject* other = game.world().createObject("Other");
    other->setPosition({50, -2, 0});
    // The target is swapped after the camera has already run, and one frame must cover the whole
    // distance, with no easing.
    follow<CameraFollow2D>("Flat Camera").target = other;
    game.frames(1, fiftyFps);
    EXPECT_EQ(camera("Flat Camera").position(), kv::Vec3(50, -2, 7));
}

TEST_F(FollowCameraTest, CameraFollowStartsOnItsTargetAndThenHoldsAFixedZ) {
    auto& chase = follow<CameraFollow>("Chase Camera");
    chase.FollowZAxis = false;
    target().setPosition({3, 1, 2});
    // Runs set-up alone. A whole frame would also tick the camera, and z would already have gone
    // from 2 + 5 = 7 to the fixed 5.
    game.engine().world().runPendingSetUps();
    // Set-up: target x, y - heightOffset, z + distanceToTarget.
    EXPECT_EQ(camera("Chase Camera").position(), kv::Vec3(3, -4, 7));
    game.frames(1, fiftyFps);
    EXPECT_FLOAT_EQ(camera("Chase Camera").position().z, 5);
}

TEST_F(FollowCameraTest, CameraFollowDampsXBySixPercentPerTick) {
    // Set-up puts the camera on the target's x of 3, so moving the target to 13 opens a gap of 10,
    // then 9.4, then 8.836.
    game.frames(1, fiftyFps);
    target().setPosition({13, 1, 0});
    float gap = 13 - camera("Chase Camera").position().x;
    for (int i = 0; i < 20; ++i) {
        game.frames(1, fiftyFps);
        const float newGap = 13 - camera("Chase Camera").position().x;
        EXPECT_NEAR(newGap, gap * 0.94f, 1e-4f);
        gap = newGap;
    }
}

TEST_F(FollowCameraTest, CameraFollowCanFollowZ) {
    auto& chase = follow<CameraFollow>("Chase Camera");
    chase.FollowZAxis = true;
    game.frames(1, fiftyFps);
    target().setPosition({3, 1, 10});
    game.frames(200, fiftyFps);
    // Target z 10 plus the distance of 5; the tolerance allows for what easing leaves over.
    EXPECT_NEAR(camera("Chase Camera").position().z, 15, 1e-3f);
}

TEST_F(FollowCameraTest, CameraFollowPulledFullyHoldsMaxRight) {
    auto& chase = follow<CameraFollow>("Chase Camera");
    chase.MinLeft = 1;
    // MaxRight lies left of the target here, which shows it is the end point of the pull and not
    // an upper limit.
    chase.MaxRight = -20;
    game.frames(3, fiftyFps);
    EXPECT_FLOAT_EQ(camera("Chase Camera").position().x, -20);
}

TEST_F(FollowCameraTest, CameraFollowWithoutTargetOrPlayerNeverMoves) {
    game.frames(10, fiftyFps);
    EXPECT_EQ(camera("Lost Camera").position(), kv::Vec3(1, 2, 3));
    EXPECT_FALSE(follow<CameraFollow>("Lost Camera").target);
}

TEST_F(FollowCameraTest, SetPlayerAsTargetFindsTheObjectTaggedPlayer) {
    auto& lost = follow<CameraFollow>("Lost Camera");
    lost.SetPlayerAsTarget();
    EXPECT_FALSE(lost.target);  // nothing tagged "Player": unchanged
    target().setTag("Player");
    lost.SetPlayerAsTarget();
    EXPECT_EQ(lost.target.get(), &target());
}

}  // namespace

// A course that ends at x 20 with its ground at y 0: the target falls off the end.
class GroundFloorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.loadFixture("camera/ground_floor.json");
        // The cameras need frames over the ground first, to have a floor to keep once the target
        // is past the end.
        game.frames(2, fiftyFps);
    }
    float heightOf(const char* camera) { return game.object(camera).position().y; }
    gameplay::Game game;
};

TEST_F(GroundFloorTest, TheCamerasStayAboveTheLastGroundWhenTheTargetFallsOffTheCourse) {
    game.object("Target").setPosition({30, -60, 0});  // past the end, far below
    game.frames(300, fiftyFps);
    EXPECT_NEAR(heightOf("Smooth Camera"), 1, 1e-4f);
    // A plain copy of the target's height would give -60; the floor holds this camera 1.5 above
    // the ground at 0, and the smooth one 1 above it.
    EXPECT_NEAR(heightOf("Flat Camera"), 1.5f, 1e-4f);
}

TEST_F(GroundFloorTest, TheFloorFollowsTheGroundNotTheBikeItself) {
    // Over the ground the cameras follow the target as they always do.
    game.object("Target").setPosition({8, 4, 0});
    game.frames(300, fiftyFps);
    EXPECT_NEAR(heightOf("Smooth Camera"), 6, 1e-3f);
    EXPECT_FLOAT_EQ(heightOf("Flat Camera"), 4);
    // A target sunk into the ground finds nothing under it and keeps the last floor.
    game.object("Target").setPosition({8, -0.8f, 0});
    // One frame is enough because this camera does not ease: it would drop to -0.8 at once if the
    // remembered floor were lost.
    game.frames(1, fiftyFps);
    EXPECT_NEAR(heightOf("Flat Camera"), 1.5f, 1e-4f);
}
