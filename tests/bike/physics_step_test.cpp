// The controller's physics step on a floating rig: bodies without gravity, and a
// plate under the rear wheel that its ground ray reaches but the wheel never
// touches. With no contacts, every change of momentum comes from the step's forces.
#include <gtest/gtest.h>

#include "support/game_harness.h"

namespace {

struct Inputs {
    bool accelerate = false, brake = false, left = false, right = false;
};

class PhysicsStepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.loadFixture("bike/floating_rig.json");
        // One step at 0.02 s per frame; the first runs uncontrolled, the second tests the ground.
        step(2);
        stopEverything();
    }
    void step(int count) { game.frames(count, 0.02f); }
    void stopEverything() {
        for (kv::RigidBody* part : parts()) {
            part->setVelocity({0, 0, 0});
            part->setAngularVelocity({0, 0, 0});
        }
    }
    std::vector<kv::RigidBody*> parts() {
        Motorcycle_Controller& b = game.bike();
        return {&*b.body, &*b.frontFork, &*b.rearFork, &*b.frontWheel, &*b.rearWheel};
    }
    kv::Vec3 momentum() {
        kv::Vec3 sum{0};
        for (kv::RigidBody* part : parts()) sum += part->mass * part->velocity();
        return sum;
    }
    void hold(const Inputs& in) {
        Motorcycle_Controller& b = game.bike();
        b.accelerate = in.accelerate;
        b.brake = in.brake;
        b.left = in.left;
        b.right = in.right;
    }
    void liftPlate() { game.object("Plate").setActive(false); }

    gameplay::Game game;
};

TEST_F(PhysicsStepTest, TheGroundRayTellsGroundRampAndAir) {
    Motorcycle_Controller& bike = game.bike();
    EXPECT_TRUE(bike.onGround);
    EXPECT_FALSE(bike.inAir);
    EXPECT_EQ(bike.hit.tag, "Ground");

    game.object("Plate").setTag("Ramp");
    step(1);
    EXPECT_FALSE(bike.onGround);
    EXPECT_FALSE(bike.inAir);

    liftPlate();
    step(1);
    EXPECT_FALSE(bike.onGround);
    EXPECT_TRUE(bike.inAir);
}

TEST_F(PhysicsStepTest, ThrottleSpinsTheRearWheelAndThrowsDirtOnTheGround) {
    Motorcycle_Controller& bike = game.bike();
    hold({.accelerate = true});
    step(1);
    EXPECT_LT(bike.rearWheel->angularVelocity().z, -50);  // the drive turns it towards +x
    EXPECT_TRUE(bike.dirt->isPlaying());
    const kv::Vec3 wheel = bike.rearWheel->position();
    const kv::Vec3 dirt = bike.dirt->gameObject().position();
    EXPECT_NEAR(dirt.x, wheel.x, 0.05f);
    EXPECT_NEAR(dirt.y, wheel.y, 0.05f);
    hold({});
    step(1);
    EXPECT_FALSE(bike.dirt->isPlaying());
}

TEST_F(PhysicsStepTest, OnARampTheWheelSpinsButThrowsNoDirt) {
    game.object("Plate").setTag("Ramp");
    step(1);
    hold({.accelerate = true});
    step(3);
    EXPECT_LT(game.bike().rearWheel->angularVelocity().z, -50);
    EXPECT_FALSE(game.bike().dirt->isPlaying());
}

TEST_F(PhysicsStepTest, ThrottleInTheAirStillSpinsTheWheelWithoutDirt) {
    liftPlate();
    step(1);
    hold({.accelerate = true});
    step(3);
    EXPECT_TRUE(game.bike().inAir);
    EXPECT_NEAR(game.bike().rearWheel->angularVelocity().z, -game.bike().speed, 0.5f);
    EXPECT_FALSE(game.bike().dirt->isPlaying());
}

TEST_F(PhysicsStepTest, ThrottleWithBrakeLeavesTheWheelLocked) {
    hold({.accelerate = true, .brake = true});
    step(3);
    EXPECT_TRUE(game.bike().rearWheel->rotationLocked());
    EXPECT_FLOAT_EQ(game.bike().rearWheel->angularVelocity().z, 0);
    hold({});
    step(1);
    EXPECT_FALSE(game.bike().rearWheel->rotationLocked());
}

TEST_F(PhysicsStepTest, LeaningBackAtRestTurnsButDoesNotLift) {
    hold({.left = true});
    step(1);
    EXPECT_GT(game.bike().body->angularVelocity().z, 0);
    EXPECT_NEAR(momentum().y, 0, 1e-4f);
}

TEST_F(PhysicsStepTest, LeaningBackAtSpeedLiftsWithTheSquareOfTheSpeed) {
    for (kv::RigidBody* part : parts()) part->setVelocity({10, 0, 0});
    const kv::Vec3 before = momentum();
    hold({.left = true});
    step(1);
    // wheelieStrength 15 x 10^2 / 100 = 15 N along the body's up, for 0.02 s.
    EXPECT_NEAR(momentum().y - before.y, 15 * 0.02f, 0.01f);
}

TEST_F(PhysicsStepTest, LeaningForwardLiftsTheRearAndTurnsNoseDown) {
    hold({.right = true});
    step(1);
    EXPECT_LT(game.bike().body->angularVelocity().z, 0);
    EXPECT_NEAR(momentum().y, 15 * 0.02f, 0.01f);  // world up x wheelieStrength
}

// The body's spin after one controlled step with the given leans, from rest.
float spinAfterOneStep(bool inAir, bool left, bool right) {
    gameplay::Game game;
    game.loadFixture("bike/floating_rig.json");
    if (inAir) game.object("Plate").setActive(false);
    game.frames(2, 0.02f);
    Motorcycle_Controller& bike = game.bike();
    for (kv::RigidBody* part :
         {&*bike.body, &*bike.frontFork, &*bike.rearFork, &*bike.frontWheel, &*bike.rearWheel}) {
        part->setVelocity({0, 0, 0});
        part->setAngularVelocity({0, 0, 0});
    }
    EXPECT_EQ(bike.inAir, inAir);
    bike.left = left;
    bike.right = right;
    game.frames(1, 0.02f);
    return bike.body->angularVelocity().z;
}

class LeanBothTest : public ::testing::TestWithParam<bool> {};

TEST_P(LeanBothTest, BothLeansActLikeLeaningBack) {
    const bool inAir = GetParam();
    const float backOnly = spinAfterOneStep(inAir, true, false);
    EXPECT_EQ(spinAfterOneStep(inAir, true, true), backOnly);
    EXPECT_GT(backOnly, 0);
    EXPECT_LT(spinAfterOneStep(inAir, false, true), 0);
}

INSTANTIATE_TEST_SUITE_P(Places, LeanBothTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "InTheAir" : "OnTheGround";
                         });

TEST_F(PhysicsStepTest, TurningIsStrongerInTheAirWhenLeaningBack) {
    // Each case is measured on its second step from rest, so both start from
    // the same kind of joint impulses.
    hold({.left = true});
    step(1);
    stopEverything();
    step(1);
    const float onGround = game.bike().body->angularVelocity().z;
    stopEverything();
    liftPlate();
    step(1);
    stopEverything();
    step(1);
    // The forks and wheels share the body's turn through joints that start each
    // step from the last one's impulses, so one step's turn follows the torque
    // within a few percent.
    EXPECT_NEAR(game.bike().body->angularVelocity().z / onGround, 50.0f / 20.0f, 0.15f);
}

TEST_F(PhysicsStepTest, WhileNotControllableNothingActsAndAForeignLockStays) {
    Motorcycle_Controller& bike = game.bike();
    bike.rearWheel->setRotationLocked(true);
    hold({.accelerate = true, .left = true});
    Motorcycle_Controller::isControllable = false;  // the frame tick turns it back on afterwards
    bike.dirt->play();
    step(1);
    EXPECT_TRUE(bike.rearWheel->rotationLocked());
    EXPECT_FLOAT_EQ(bike.body->angularVelocity().z, 0);
    EXPECT_NEAR(glm::length(momentum()), 0, 1e-6f);
    EXPECT_FALSE(bike.dirt->isPlaying());
}

}  // namespace
