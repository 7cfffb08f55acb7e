// The behaviour on the bike-and-rider object: turns the player's input into the
// four input flags, leans the rider through the hips joint, detects and pays
// flips, drives the motor sound's pitch, makes the rider limp once the crash
// flag is raised, and in every physics step turns the flags into forces.
//
// Set-up, frame tick and crash: motorcycle_controller.cpp.
// Physics step: motorcycle_physics_step.cpp.
//
// World axes: the bike rides towards +x, y is up, and it turns about z (a
// positive turn is nose up).
#pragma once

#include "bike/flip_rule.h"
#include "bike/motor_sound.h"
#include "platform/audio/sound_source.h"
#include "platform/core/math.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

class Motorcycle_Controller : public kv::Behaviour {
  public:
    // ---- class-wide flags ----
    static kv::Ref<Motorcycle_Controller> instance;  // the live controller, set at creation
    static bool crash;           // the rider's body hit something; raised by the body trigger
    static bool crashed;         // the crash has been carried out (latches for this bike)
    static bool isControllable;  // input is applied to the bike
    static int score;            // stunt score: +100 per back flip, +150 per front flip

    // ---- scene values ----
    bool is2D = false;  // CameraFollow2D follows the bike (else SmoothFollow); keeps axis locks
    bool usingAccelerometer = false;  // tilting the phone leans
    kv::Ref<kv::RigidBody> body;  // main body: the rider hangs on it, its turn is the flip angle
    kv::Ref<kv::RigidBody> frontFork;
    kv::Ref<kv::RigidBody> rearFork;
    kv::Ref<kv::RigidBody> frontWheel;
    kv::Ref<kv::RigidBody> rearWheel;  // the driven wheel
    float speed = 60;  // drive strength, wheels' top angular speed (rad/s), pitch divisor
    float inAirRotationSpeed = 10;  // strength of the turning torques
    float wheelieStrength = 15;     // strength of the lift forces
    kv::Ref<kv::HingeJoint> leftHand, rightHand, leftFoot, rightFoot;  // rider to bike
    kv::Ref<kv::ConfigurableJoint> hips;  // its target position is the rider's lean
    kv::Vec3 leanBackwardTargetPosition{0};
    kv::Vec3 leanForwardTargetPosition{0};
    kv::Vec3 defaultTargetPosition{0};
    float leanSpeed = 2;  // rate of the lean blend, per second
    kv::Ref<kv::ParticleEffect> dirt;

    // ---- state ----
    bool forMobile = false;  // touch and tilt input is read; accbtn / Brakebtn take effect
    kv::Ref<kv::GameObject> mobileButtons;          // the object named "mobile buttons"
    kv::Ref<kv::ParticleEffect> backflipParticle;   // on "backflip particle"
    kv::Ref<kv::ParticleEffect> frontflipParticle;  // on "frontflip particle"
    kv::Ref<kv::GameObject> FreezeCam;              // tagged "FreezeCam"
    kv::Ref<kv::GameObject> MainCam;                // tagged "MainCamera"
    kv::Ref<kv::SoundSource> audioSource;           // the motor sound on `body`
    float pitch = 0;        // the motor sound's pitch, within 0.5..1.8 after a frame tick
    kv::RaycastHit hit;     // the last ground ray's hit
    bool onGround = false;  // the ground ray hit a collider tagged "Ground"
    bool inAir = false;     // the ground ray hit nothing
    // Input flags.
    bool accelerate = false;  // throttle
    bool brake = false;
    bool left = false;   // lean back, nose up
    bool right = false;  // lean forward, nose down
    bool Reverse = false;
    bool leftORright = false;  // a lean shows in the rider's pose this frame

    // ---- entry points ----
    void onCreate() override;
    void setUp() override;
    void tick() override;
    void physicsTick() override;

    // ---- operations bound to buttons ----
    void accbtn();
    void accbtnUP();
    void Brakebtn();
    void BrakebtnUP();

    // ---- delayed flip payouts ----
    void flipReward100();
    void flipReward150();
    // The finish pays the level with the flip coins of the attempt: the flips whose
    // coins are still on their way are paid now, and no later flip of this bike
    // pays, so the coins the complete panel shows are the coins paid.
    void settleFlipsAtFinish();

    bool flipArmed() const { return flip.armed; }

  private:
    static constexpr float pitchMin = 0.5f, pitchMax = 1.8f;

    void readTiltAndTouches();
    void detectFlips();
    void leanRider();
    void blendHipsTowards(const kv::Vec3& goal);
    void raisePitchWhileRiding();
    void carryOutCrash();
    void pointFollowCameraAt(kv::GameObject& followed);
    void payFlip(int coins, kv::ParticleEffect* effect);
    void payPendingFlip(int& pending, int coins, kv::ParticleEffect* effect);

    // Physics step parts.
    void applyThrottle(float dt);
    void applyTurningAndLift(float dt);
    void testGround();

    korvane::FlipRule flip;
    korvane::MotorLoudness motorLoudness_;
    float motorFullVolume_ = 1;  // the motor sound's volume as the scene set it
    int pendingBackFlips_ = 0;   // flips completed whose coins are still on their way
    int pendingFrontFlips_ = 0;
    bool flipsSettled_ = false;  // the finish has paid this bike's flips
};
