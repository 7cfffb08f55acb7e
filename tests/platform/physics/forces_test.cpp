// Forces, torques, velocities, locks, the angular speed cap and sleep, on free
// bodies out of reach of each other.
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"
#include "platform/scene/game_object.h"

namespace kv::test {
namespace {

// The expected values are worked out from this, so it has to equal the step the fixture takes.
constexpr float dt = 0.02f;

void expectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The values before the step tell the two kinds of push apart: an impulse shows at once and stays
// the same after the step, while a continuous push shows nothing until the step has run.
struct PushCase {
    const char* name;
    const char* body;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*push)(RigidBody&);
    Vec3 velocityBeforeStep;
    Vec3 angularBeforeStep;
    Vec3 velocityAfterStep;
    Vec3 angularAfterStep;
};

// Cube: 2 kg unit box, inertia 1/3 about every axis. Turned: 1 kg unit box
// (inertia 1/6) turned 90 degrees about y, so its own z axis is world x.
const PushCase pushCases[] = {
    {"a force acts over the next step",
     "Cube",
     [](RigidBody& b) {
         // 4 / 2 kg = 2 per second squared, over 0.02 s gives 0.04.
         b.addForce({4, 0, 0});
     },
     {0, 0, 0},
     {0, 0, 0},
     {4 / 2.0f * dt, 0, 0},
     {0, 0, 0}},
    {"an impulse changes the velocity at once",
     "Cube",
     [](RigidBody& b) {
         b.addForce({4, 0, 0}, ForceMode::impulse);
     },
     {2, 0, 0},
     {0, 0, 0},
     {2, 0, 0},
     {0, 0, 0}},
    {"a torque acts over the next step",
     "Cube",
     [](RigidBody& b) {
         // 1 divided by an inertia of 1/3 is 3, over one step 0.06.
         b.addTorque({0, 0, 1});
     },
     {0, 0, 0},
     {0, 0, 0},
     {0, 0, 0},
     {0, 0, 3 * dt}},
    {"a torque impulse turns at once, in world axes",
     "Turned",
     [](RigidBody& b) {
         // 1 divided by 1/6 is 6, about the world's z even though the box is turned.
         b.addTorque({0, 0, 1}, ForceMode::impulse);
     },
     {0, 0, 0},
     {0, 0, 6},
     {0, 0, 0},
     {0, 0, 6}},
    {"a relative torque is in the body's own axes",
     "Turned",
     [](RigidBody& b) {
         // The same impulse about the body's own z, which points along world x, so the 6 appears
         // in x.
         b.addRelativeTorque({0, 0, 1}, ForceMode::impulse);
     },
     {0, 0, 0},
     {6, 0, 0},
     {0, 0, 0},
     {6, 0, 0}},
    {"a force off the centre also turns the body",
     "Cube",
     [](RigidBody& b) {
         // The point is in world space, one unit along x from the centre. The arm (1, 0, 0)
         // crossed with (0, 1, 0) gives a torque of 1 about z, so 3 in turn and 1 / 2 = 0.5 in
         // speed.
         b.addForceAtPosition({0, 1, 0}, {1, 10, 0}, ForceMode::impulse);
     },
     {0, 0.5f, 0},
     {0, 0, 3},
     {0, 0.5f, 0},
     {0, 0, 3}},
    {"a continuous force off the centre",
     "Cube",
     [](RigidBody& b) {
         b.addForceAtPosition({0, 1, 0}, {-1, 10, 0});
     },
     {0, 0, 0},
     {0, 0, 0},
     {0, 0.5f * dt, 0},
     {0, 0, -3 * dt}},
};

TEST(PhysicsForces, ForcesTorquesAndImpulsesMoveBodiesAsExpected) {
    for (const PushCase& c : pushCases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f("free_bodies.json");
        f.steps(1);
        auto& body = f.component<RigidBody>(c.body);
        c.push(body);
        expectNear(body.velocity(), c.velocityBeforeStep, "velocity before the step");
        expectNear(body.angularVelocity(), c.angularBeforeStep, "angular velocity before the step");
        f.steps(1);
        expectNear(body.velocity(), c.velocityAfterStep, "velocity after the step");
        expectNear(body.angularVelocity(), c.angularAfterStep, "angular velocity after the step");
        // Nothing is pushed again before this step. A force that was not cleared would add its
        // share a second time.
        f.steps(1);
        expectNear(body.velocity(), c.velocityAfterStep, "a continuous force lasts one step");
    }
}

TEST(PhysicsForces, TheObjectFollowsItsBodyAfterEveryStep) {
    PhysicsFixture f("free_bodies.json");
    auto& body = f.component<RigidBody>("Cube");
    body.setVelocity({1, 0, 0});
    body.setAngularVelocity({0, 0, 1});
    // 50 steps of 0.02 s make one second, so the cube moves 1 unit and turns 1 radian, about 57.3
    // degrees.
    f.steps(50);
    const GameObject& cube = f.object("Cube");
    EXPECT_NEAR(cube.position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(eulerDegrees(cube.rotation()).z, glm::degrees(1.0f), 0.1f);
    expectNear(body.position(), cube.position(), "the body's pose is the object's");
}

TEST(PhysicsForces, MovingTheObjectTeleportsItsBodyAndKeepsTheVelocity) {
    PhysicsFixture f("free_bodies.json");
    auto& body = f.component<RigidBody>("Cube");
    body.setVelocity({1, 0, 0});
    f.steps(1);
    // The object is moved, not the body. The next step first takes over the new place and then
    // moves on from it, so x ends at 5 + 0.02.
    f.object("Cube").setPosition({5, 5, 5});
    f.steps(1);
    expectNear(body.position(), {5 + dt, 5, 5}, "moved from the new place");
    expectNear(body.velocity(), {1, 0, 0}, "velocity kept");
}

TEST(PhysicsLocks, AxisLocksHoldAndRelease) {
    PhysicsFixture f("free_bodies.json");
    auto& body = f.component<RigidBody>("Cube");
    body.setVelocity({3, 0, 0});
    body.setAxisLocks({.positionX = true, .rotationZ = true});
    EXPECT_EQ(body.velocity().x, 0) << "locking an axis stops the motion along it";

    // Over 2 kg this would add (1, 1, 0), but x is locked and just the 1 along y remains.
    body.addForce({2, 2, 0}, ForceMode::impulse);
    body.addTorque({0, 0, 1}, ForceMode::impulse);
    f.steps(10);
    expectNear(body.velocity(), {0, 1, 0}, "only y moves");
    expectNear(body.angularVelocity(), {0, 0, 0}, "z does not turn");
    EXPECT_EQ(f.object("Cube").position().x, 0);

    body.setAxisLocks({});
    // What the lock held back is not returned: x becomes 2 / 2 = 1, without the earlier 3 or the
    // blocked impulse, and y keeps its 1.
    body.addForce({2, 0, 0}, ForceMode::impulse);
    f.steps(1);
    expectNear(body.velocity(), {1, 1, 0}, "released");
}

TEST(PhysicsLocks, RotationLockFreezesAllRotationAndGivesTheAxisLocksBack) {
    PhysicsFixture f("free_bodies.json");
    auto& body = f.component<RigidBody>("Cube");
    const AxisLocks sideView{.positionZ = true, .rotationX = true, .rotationY = true};
    body.setAxisLocks(sideView);
    body.setAngularVelocity({0, 0, 2});

    // The full lock lies over the axis locks and does not replace them, so unlocking leaves
    // sideView in force.
    body.setRotationLocked(true);
    EXPECT_TRUE(body.rotationLocked());
    expectNear(body.angularVelocity(), {0, 0, 0}, "locking stops the turn");
    body.addTorque({0, 0, 1}, ForceMode::impulse);
    f.steps(5);
    expectNear(body.angularVelocity(), {0, 0, 0}, "no torque turns it");

    body.setRotationLocked(false);
    EXPECT_EQ(body.axisLocks(), sideView) << "the axis locks are kept";
    // About z the result is 1 / (1/3) = 3. Neither the turn of 2 from before the lock nor the
    // torque given during it comes back.
    body.addTorque({1, 1, 1}, ForceMode::impulse);
    f.steps(1);
    expectNear(body.angularVelocity(), {0, 0, 3}, "only the free axis turns");
}

TEST(PhysicsLocks, MaxAngularVelocityHoldsUnderALargeTorque) {
    PhysicsFixture f("free_bodies.json");
    auto& body = f.component<RigidBody>("Spinner");
    // The roll is in radians: at the cap of 5 one step turns 5 * 0.02 = 0.1. Clamping after the
    // turn would show a far larger angle.
    body.addTorque({0, 0, 100}, ForceMode::impulse);
    f.steps(1);
    EXPECT_NEAR(glm::roll(f.object("Spinner").rotation()), 5 * dt, 1e-4f)
        << "an impulse over the cap is clamped before the step turns the body";
    for (int i = 0; i < 50; ++i) {
        body.addTorque({0, 0, 1000});
        f.steps(1);
        // Checked after every step, so an overshoot that later settles is caught too.
        ASSERT_LE(glm::length(body.angularVelocity()), 5.0f + 1e-4f) << "step " << i;
    }
    EXPECT_NEAR(glm::length(body.angularVelocity()), 5.0f, 1e-3f);

    // The field is written directly while the body exists and has to take effect from the next
    // step.
    body.maxAngularVelocity = 60;
    for (int i = 0; i < 100; ++i) {
        body.addTorque({0, 0, 1000});
        f.steps(1);
    }
    EXPECT_NEAR(glm::length(body.angularVelocity()), 60.0f, 1e-2f) << "the cap is live";
}

TEST(PhysicsSleep, ASleepingBodyStaysUntilWoken) {
    PhysicsFixture f("free_bodies.json");
    auto& body = f.component<RigidBody>("Faller");
    f.steps(10);
    ASSERT_LT(body.velocity().y, -1) << "falling";
    body.sleep();
    EXPECT_TRUE(body.isSleeping());
    expectNear(body.velocity(), {0, 0, 0}, "sleep stops it");
    // A copy, so it keeps the old place while the object may move on.
    const Vec3 held = f.object("Faller").position();
    // Faller was falling before, so staying at exactly the same place shows that a sleeping body
    // is skipped.
    f.steps(20);
    EXPECT_EQ(f.object("Faller").position(), held);

    // The impulse wakes the body at once, before a step has run.
    body.addForce({0, 1, 0}, ForceMode::impulse);
    EXPECT_FALSE(body.isSleeping());
    f.steps(10);
    EXPECT_NE(f.object("Faller").position(), held);
}

}  // namespace
}  // namespace kv::test
