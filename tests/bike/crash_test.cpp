// The crash sequence on the real bike: the rider's five joints go, the rider's
// layer collides with the bike again, the camera follows the rider's hand, and
// `crashed` latches.
#include <gtest/gtest.h>

#include "camera/camera_follow_2d.h"
#include "camera/smooth_follow.h"
#include "platform/physics/physics.h"
#include "support/game_harness.h"

namespace {

// The lookup result is dereferenced unchecked, so the name must belong to a layer of the loaded
// world; call this after loadFixture.
int layer(gameplay::Game& game, const char* name) {
    return *game.world().layers().find(name);
}

// The parameter is the bike's is2D: each TEST_P below runs once free (false) and once planar
// (true).
class CrashTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        game.loadFixture("bike/flat_ride.json");
        game.frames(10);
        // Written after the ten frames and before a test raises the crash, so the crash itself
        // runs in the chosen mode.
        game.bike().is2D = GetParam();
    }
    gameplay::Game game;
};

TEST_P(CrashTest, MakesTheRiderLimp) {
    Motorcycle_Controller& bike = game.bike();
    const int motorcycle = layer(game, "Motorcycle"), ragdoll = layer(game, "Ragdoll");
    EXPECT_TRUE(kv::layerCollisionIgnored(motorcycle, ragdoll));
    EXPECT_TRUE(kv::layerCollisionIgnored(motorcycle, motorcycle));
    // Taken before the crash because leftHand is empty afterwards, while the camera check still
    // needs the object it was attached to.
    kv::GameObject* hand = &bike.leftHand->gameObject();

    // This static flag is the request; the bike's tick answers it within one frame by setting
    // `crashed`.
    Motorcycle_Controller::crash = true;
    game.frames(1);

    EXPECT_TRUE(Motorcycle_Controller::crashed);
    EXPECT_FALSE(Motorcycle_Controller::isControllable);
    EXPECT_FALSE(bike.leftHand);
    EXPECT_FALSE(bike.rightHand);
    EXPECT_FALSE(bike.leftFoot);
    EXPECT_FALSE(bike.rightFoot);
    EXPECT_FALSE(bike.hips);
    EXPECT_FALSE(kv::layerCollisionIgnored(motorcycle, ragdoll));
    // Only the pair of bike and rider layers is opened again. The bike's own parts must go on
    // ignoring each other.
    EXPECT_TRUE(kv::layerCollisionIgnored(motorcycle, motorcycle));
    kv::GameObject& camera = game.object("Main Camera");
    // The mode decides which camera component has to take over the hand as its target.
    if (GetParam())
        EXPECT_EQ(camera.getComponent<CameraFollow2D>()->target.get(), hand);
    else
        EXPECT_EQ(camera.getComponent<SmoothFollow>()->target.get(), hand);
    // The rider's parts stay; only the joints holding it went.
    EXPECT_NE(game.world().find("Motor/Rider/Left Hand"), nullptr);
}

TEST_P(CrashTest, KeepsTheAxisLocksOnlyIn2D) {
    Motorcycle_Controller& bike = game.bike();
    Motorcycle_Controller::crash = true;
    game.frames(1);
    // Compared as whole values, so one lock too many or too few on any of the five parts fails; a
    // free bike must end with default locks.
    const kv::AxisLocks planar{false, false, true, true, true, false};
    for (kv::RigidBody* part :
         {&*bike.body, &*bike.frontFork, &*bike.frontWheel, &*bike.rearFork, &*bike.rearWheel})
        EXPECT_EQ(part->axisLocks(), GetParam() ? planar : kv::AxisLocks{})
            << part->gameObject().name();
}

TEST_P(CrashTest, LatchesAndStopsTheControls) {
    Motorcycle_Controller& bike = game.bike();
    Motorcycle_Controller::crash = true;
    game.frames(1);
    // The throttle opens only after the crash, so a pitch still at 0.5 a second later also shows
    // that it no longer revs the motor.
    bike.accelerate = true;
    Motorcycle_Controller::crash = true;  // a second report
    game.seconds(1);
    EXPECT_TRUE(Motorcycle_Controller::crashed);
    EXPECT_FALSE(Motorcycle_Controller::isControllable);
    EXPECT_FALSE(bike.dirt->isPlaying());
    // The motor winds down to idle though.
    EXPECT_FLOAT_EQ(bike.pitch, 0.5f);
}

TEST_P(CrashTest, TheLimpRiderFallsWithoutFlyingApart) {
    Motorcycle_Controller::crash = true;
    game.frames(1);
    float fastest = 0;
    // 180 frames are three seconds. The peak is taken over every live body after every frame, so a
    // joint or contact that flings one part for a single frame is caught too.
    for (int i = 0; i < 180; ++i) {
        game.frames(1);
        for (const auto& object : game.world().objects())
            if (!object->destroyed())
                if (auto* body = object->getComponent<kv::RigidBody>())
                    fastest = std::max(fastest, glm::length(body->velocity()));
    }
    EXPECT_LT(fastest, 8.0f);
    EXPECT_GT(game.object("Motor/Rider/Torso").position().y, 0.0f);  // still above the ground
}

INSTANTIATE_TEST_SUITE_P(Modes, CrashTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The text becomes the test name's suffix, which gtest requires to be
                             // unique and free of spaces and punctuation.
                             return info.param ? "Planar" : "Free";
                         });

TEST(NewBikeTest, SetUpClearsTheCrashFlagsAndHidesNothing) {
    gameplay::Game game;
    // Both flags are static and outlive a game. Raising them before the load stands for a crash
    // left over from an earlier ride, which set-up must clear rather than play again.
    Motorcycle_Controller::crash = true;
    Motorcycle_Controller::crashed = true;
    game.loadFixture("bike/flat_ride.json");
    game.frames(1);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_FALSE(Motorcycle_Controller::crashed);
    EXPECT_TRUE(Motorcycle_Controller::isControllable);
    EXPECT_TRUE(game.gui().dashBoard_Panel->activeSelf());
    EXPECT_EQ(game.store().getInt("Level0"), 1);
    EXPECT_FLOAT_EQ(game.bike().rearWheel->maxAngularVelocity, 60);
    EXPECT_FLOAT_EQ(game.bike().frontWheel->maxAngularVelocity, 60);
}

}  // namespace
