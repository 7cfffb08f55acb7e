// Hinge and configurable joints hold their bodies, pull with springs towards a
// target, and can be destroyed at run time.
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace kv::test {
namespace {

// Rotates before translating, so local is taken in the object's own axes; scale is not applied.
// With the object at (0, 10, 0) and no rotation, {-1, 0, 0} gives (-1, 10, 0).
Vec3 worldPoint(const GameObject& object, const Vec3& local) {
    return object.position() + object.rotation() * local;
}

TEST(PhysicsJoints, HingeHoldsItsAnchorWhileTheBodySwings) {
    PhysicsFixture f("joints.json");
    const GameObject& pendulum = f.object("Pendulum");
    float lowest = 0;
    for (int i = 0; i < 100; ++i) {
        f.steps(1);
        const Vec3 anchor = worldPoint(pendulum, {-1, 0, 0});
        // Checked after each step, because an anchor that drifts in mid-swing and recovers would
        // pass a single check at the end.
        ASSERT_LT(glm::distance(anchor, Vec3(-1, 10, 0)), 0.02f) << "step " << i;
        // Keeps the minimum, since the body may already be swinging back up when the loop ends.
        lowest = std::min(lowest, glm::degrees(glm::roll(pendulum.rotation())));
    }
    EXPECT_LT(lowest, -80) << "it swings down about its anchor";
}

TEST(PhysicsJoints, HingeLimitsStopTheSwing) {
    // Limited: -20..60 degrees about +z; its free end falls, turning it the negative way.
    PhysicsFixture f("joints.json");
    float angle = 0;
    for (int i = 0; i < 100; ++i) {
        f.steps(1);
        angle = glm::degrees(glm::roll(f.object("Limited").rotation()));
        // Allows 3 degrees of overshoot while the body meets its stop; the tighter 1.5 below
        // applies once it has had 2 s to settle.
        ASSERT_GT(angle, -23) << "step " << i;
    }
    EXPECT_NEAR(angle, -20, 1.5f) << "it rests on its lower limit";
}

TEST(PhysicsJoints, HingeToABodyHoldsUntilDestroyed) {
    PhysicsFixture f("joints.json");
    f.steps(50);
    EXPECT_NEAR(f.object("Hanging").position().y, 8.5f, 0.02f) << "held under the base";
    f.engine.world().destroy(&f.component<HingeJoint>("Hanging"));
    // The lookup below waits for a frame, so the test does not demand that destroy takes effect at
    // once.
    f.steps(1);
    EXPECT_EQ(f.object("Hanging").getComponent<HingeJoint>(), nullptr);
    f.steps(25);
    EXPECT_LT(f.object("Hanging").position().y, 7.5f) << "falls once the joint is gone";
}

TEST(PhysicsJoints, ConfigurableJointPullsTheConnectedBodyToItsTarget) {
    PhysicsFixture f("joints.json");
    auto& joint = f.component<ConfigurableJoint>("Seat");
    const GameObject& rider = f.object("Rider");
    f.steps(50);
    EXPECT_LT(glm::distance(rider.position(), Vec3(30, 11, 0)), 0.01f)
        << "rests where it was built";

    // The target is an offset from the pose the rider was built in: (30, 11, 0) + (0.5, -0.25, 0)
    // = (30.5, 10.75, 0).
    joint.targetPosition = {0.5f, -0.25f, 0};
    f.steps(100);
    EXPECT_LT(glm::distance(rider.position(), Vec3(30.5f, 10.75f, 0)), 0.01f);

    f.engine.world().destroy(&joint);
    f.steps(1);
    // At 1 m/s, 50 steps of 0.02 s carry the rider from x 30.5 to about 31.5; a spring still
    // acting would pull it back below 31.4.
    f.component<RigidBody>("Rider").setVelocity({1, 0, 0});
    f.steps(50);
    EXPECT_GT(rider.position().x, 31.4f) << "free once the joint is gone";
}

TEST(PhysicsJoints, DestroyingAJointedBodyBreaksTheJoint) {
    PhysicsFixture f("joints.json");
    f.steps(10);
    f.engine.world().destroy(&f.object("Base"));
    f.steps(30);
    EXPECT_LT(f.object("Hanging").position().y, 7.5f) << "the hanging body falls";
    // The joint is a component of Hanging, so it outlives the body at its other end.
    EXPECT_NE(f.object("Hanging").getComponent<HingeJoint>(), nullptr) << "the joint stays, idle";
}

}  // namespace
}  // namespace kv::test
