/*
 * Turns the bike's control flags and wheel spin into the rider's lean, the motor's sound, flip
 * rewards and the crash. setUp() has to run first: it finds the cameras and effects and records
 * the motor volume that tick() works with. While the bike is controllable, tick() reads tilt and
 * touches, tests for flips, leans the rider and sets the pitch, in that order. A crash is
 * requested through the shared flag crash and carried out once; crashed then keeps tick() from
 * handing control back. Flips raise the score at once, but their coins wait half a second or until
 * settleFlipsAtFinish().
 */
#include "bike/motorcycle_controller.h"

#include <algorithm>

#include "camera/camera_follow_2d.h"
#include "camera/smooth_follow.h"
#include "hud/gui_controller.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

kv::Ref<Motorcycle_Controller> Motorcycle_Controller::instance;
// crash is the request, crashed the record that carryOutCrash() has run; setUp() clears both.
bool Motorcycle_Controller::crash = false;
bool Motorcycle_Controller::crashed = false;
bool Motorcycle_Controller::isControllable = true;
int Motorcycle_Controller::score = 0;

KV_TYPE(Motorcycle_Controller) {
    t.staticField("instance", &Motorcycle_Controller::instance);
    t.staticField("crash", &Motorcycle_Controller::crash);
    t.staticField("crashed", &Motorcycle_Controller::crashed);
    t.staticField("isControllable", &Motorcycle_Controller::isControllable);
    t.staticField("score", &Motorcycle_Controller::score);

    t.field("is2D", &Motorcycle_Controller::is2D);
    t.field("usingAccelerometer", &Motorcycle_Controller::usingAccelerometer);
    t.field("body", &Motorcycle_Controller::body);
    t.field("frontFork", &Motorcycle_Controller::frontFork);
    t.field("rearFork", &Motorcycle_Controller::rearFork);
    t.field("frontWheel", &Motorcycle_Controller::frontWheel);
    t.field("rearWheel", &Motorcycle_Controller::rearWheel);
    t.field("speed", &Motorcycle_Controller::speed);
    t.field("inAirRotationSpeed", &Motorcycle_Controller::inAirRotationSpeed);
    t.field("wheelieStrength", &Motorcycle_Controller::wheelieStrength);
    t.field("leftHand", &Motorcycle_Controller::leftHand);
    t.field("rightHand", &Motorcycle_Controller::rightHand);
    t.field("leftFoot", &Motorcycle_Controller::leftFoot);
    t.field("rightFoot", &Motorcycle_Controller::rightFoot);
    t.field("hips", &Motorcycle_Controller::hips);
    t.field("leanBackwardTargetPosition", &Motorcycle_Controller::leanBackwardTargetPosition);
    t.field("leanForwardTargetPosition", &Motorcycle_Controller::leanForwardTargetPosition);
    t.field("defaultTargetPosition", &Motorcycle_Controller::defaultTargetPosition);
    t.field("leanSpeed", &Motorcycle_Controller::leanSpeed);
    t.field("dirt", &Motorcycle_Controller::dirt);

    t.field("forMobile", &Motorcycle_Controller::forMobile);
    t.field("mobileButtons", &Motorcycle_Controller::mobileButtons);
    t.field("backflipParticle", &Motorcycle_Controller::backflipParticle);
    t.field("frontflipParticle", &Motorcycle_Controller::frontflipParticle);
    t.field("FreezeCam", &Motorcycle_Controller::FreezeCam);
    t.field("MainCam", &Motorcycle_Controller::MainCam);
    t.field("audioSource", &Motorcycle_Controller::audioSource);
    t.field("pitch", &Motorcycle_Controller::pitch);
    t.field("onGround", &Motorcycle_Controller::onGround);
    t.field("inAir", &Motorcycle_Controller::inAir);
    t.field("accelerate", &Motorcycle_Controller::accelerate);
    t.field("brake", &Motorcycle_Controller::brake);
    t.field("left", &Motorcycle_Controller::left);
    t.field("right", &Motorcycle_Controller::right);
    t.field("Reverse", &Motorcycle_Controller::Reverse);
    t.field("leftORright", &Motorcycle_Controller::leftORright);

    // detectFlips() asks for the two flip rewards by these names, so the strings must stay the
    // same in both places.
    t.op("accbtn", &Motorcycle_Controller::accbtn);
    t.op("accbtnUP", &Motorcycle_Controller::accbtnUP);
    t.op("Brakebtn", &Motorcycle_Controller::Brakebtn);
    t.op("BrakebtnUP", &Motorcycle_Controller::BrakebtnUP);
    t.op("flipReward100", &Motorcycle_Controller::flipReward100);
    t.op("flipReward150", &Motorcycle_Controller::flipReward150);
}

namespace {

template <class T>
T& componentOn(kv::GameObject& object) {
    T* component = object.getComponent<T>();
    if (!component) {
        const kv::TypeInfo* type = kv::TypeRegistry::instance().find(typeid(T));
        const std::string kind = type ? type->name : "collider";  // Collider itself is abstract
        throw kv::MissingReference("no " + kind + " on " + object.path());
    }
    return *component;
}

// A missing layer throws, since the collision rules cannot be set without it; effectOn() returns
// null instead, because payFlip() can do without an effect.
int layerNamed(const char* name) {
    const auto layer = kv::world().layers().find(name);
    if (!layer) throw kv::MissingReference(std::string("no physics layer \"") + name + "\"");
    return *layer;
}

kv::ParticleEffect* effectOn(const char* objectName) {
    kv::GameObject* object = kv::world().find(objectName);
    return object ? object->getComponent<kv::ParticleEffect>() : nullptr;
}

}  // namespace

void Motorcycle_Controller::onCreate() {
    instance = this;
}

void Motorcycle_Controller::setUp() {
    kv::store().setInt(korvane::keys::level0, 1);
    GUIController::instance->dashBoard_Panel->setActive(true);
    kv::input().setMultiTouchEnabled(true);
    crash = false;
    crashed = false;
    isControllable = false;  // the first frame tick turns it back on
    FreezeCam = kv::world().findWithTag("FreezeCam");
    MainCam = kv::world().findWithTag("MainCamera");
    forMobile = true;
    mobileButtons = kv::world().find("mobile buttons");
    backflipParticle = effectOn("backflip particle");
    frontflipParticle = effectOn("frontflip particle");
    // Needs MainCam, so the camera lookups above come first.
    pointFollowCameraAt(body->gameObject());
    kv::ignoreCollision(componentOn<kv::Collider>(frontWheel->gameObject()),
                        componentOn<kv::Collider>(body->gameObject()));
    kv::ignoreCollision(componentOn<kv::Collider>(rearWheel->gameObject()),
                        componentOn<kv::Collider>(body->gameObject()));
    const int motorcycle = layerNamed("Motorcycle");
    // The two layers pass through each other only while the rider is seated: carryOutCrash() turns
    // this pair back on, but leaves the next one, the bike against itself, ignored.
    kv::ignoreLayerCollision(motorcycle, layerNamed("Ragdoll"));
    kv::ignoreLayerCollision(motorcycle, motorcycle);
    // speed caps the wheels' spin and is also the divisor in raisePitchWhileRiding(), so it must
    // not be zero.
    rearWheel->maxAngularVelocity = speed;
    frontWheel->maxAngularVelocity = speed;
    // accbtn() and Brakebtn() ignore a press while forMobile is false, so it has to be set by now.
    GUIController::instance->pressHeldDrivingButtonsAgain();
    // Read once here, because tick() overwrites the source's volume with a share of this value;
    // reading it again later would make the motor ever quieter.
    motorFullVolume_ = componentOn<kv::SoundSource>(body->gameObject()).volume;
}

void Motorcycle_Controller::tick() {
    audioSource = body->gameObject().getComponent<kv::SoundSource>();
    if (!crashed) {
        // Whoever took control away (the finish, this bike's own set-up) took it
        // until this tick: the rider drives again, also past the finish.
        isControllable = true;
        // Set anew each tick until the crash, so a switch to the freeze camera lasts only when it
        // is made after crashed is set.
        componentOn<kv::Camera>(*MainCam).setEnabled(true);
        componentOn<kv::Camera>(*FreezeCam).setEnabled(false);
    }
    if (isControllable) {
        readTiltAndTouches();
        detectFlips();
        leanRider();
        raisePitchWhileRiding();
    }
    // Comes after the riding steps, so a flip completed in the crash frame still counts for the
    // score. The test of crashed matters because crash stays set, and a second run would reach for
    // joints already destroyed.
    if (crash && !crashed) carryOutCrash();
    const float dt = kv::time().delta;
    // Also runs after a crash, so the motor dies down to pitchMin. While the rider drives without
    // throttle it adds to the drop in raisePitchWhileRiding(): 4 a second together, 2 after a
    // crash.
    pitch = std::clamp(pitch - 2 * dt, pitchMin, pitchMax);
    audioSource->setPitch(pitch);
    audioSource->setVolume(motorLoudness_.volumeAt(pitch, pitchMin, pitchMax, motorFullVolume_));
}

void Motorcycle_Controller::readTiltAndTouches() {
    // leftORright is worked out anew each tick; unless a branch below sets it, leanRider() blends
    // back to the default pose.
    if (forMobile) {
        Reverse = false;
        leftORright = false;
    }
    const kv::Input& in = kv::input();
    const auto orientation = in.orientation();
    if (usingAccelerometer && (orientation == kv::ScreenOrientation::landscapeLeft ||
                               orientation == kv::ScreenOrientation::landscapeRight)) {
        const float tilt = in.acceleration().x;
        // Tilts from -0.07 to 0.07 are a dead zone: 0.05 sets neither side.
        if (tilt > 0.07f)
            left = true;
        else if (tilt < -0.07f)
            right = true;
        if (left || right) leftORright = true;
    }
    for (const kv::Touch& touch : in.touches()) {
        // A touch alone does not lean the rider; it confirms a left or right that is already set.
        if (touch.lasting() && (left || right)) leftORright = true;
    }
}

void Motorcycle_Controller::detectFlips() {
    // With z going 200, 215, 325, the second value arms the flip and the third completes a back
    // flip: score gains 100, one payment is pending, and flipReward100() settles it half a second
    // later.
    const float z = kv::eulerDegrees(body->gameObject().rotation()).z;
    switch (flip.advance(z)) {
        case korvane::FlipKind::back:
            score += 100;
            ++pendingBackFlips_;
            invoke("flipReward100", 0.5f);
            break;
        case korvane::FlipKind::front:
            score += 150;
            ++pendingFrontFlips_;
            invoke("flipReward150", 0.5f);
            break;
        case korvane::FlipKind::none:
            break;
    }
}

void Motorcycle_Controller::flipReward100() {
    payPendingFlip(pendingBackFlips_, 100, backflipParticle.get());
}

void Motorcycle_Controller::flipReward150() {
    payPendingFlip(pendingFrontFlips_, 150, frontflipParticle.get());
}

// Once the finish has settled this bike's flips, a late payment (of a flip the
// finish paid already, or of one completed after it) pays nothing.
void Motorcycle_Controller::payPendingFlip(int& pending, int coins, kv::ParticleEffect* effect) {
    // The count may already be zero, since the finish empties it while the delayed calls are still
    // due. With two back flips waiting, the finish pays 200 and the two late calls pay nothing.
    if (pending > 0) --pending;
    if (!flipsSettled_) payFlip(coins, effect);
}

// Pays at once what is still waiting for its half second, then shuts out later payments. The
// counts drop to zero even when payFlip() refuses the coins after a fall.
void Motorcycle_Controller::settleFlipsAtFinish() {
    if (flipsSettled_) return;
    for (; pendingBackFlips_ > 0; --pendingBackFlips_) payFlip(100, backflipParticle.get());
    for (; pendingFrontFlips_ > 0; --pendingFrontFlips_) payFlip(150, frontflipParticle.get());
    flipsSettled_ = true;
}

// Nothing is paid when the rider has fallen since the flip was completed. The
// coins come first: a level without the flip effect still pays them.
void Motorcycle_Controller::payFlip(int coins, kv::ParticleEffect* effect) {
    if (GUIController::instance->isFall) return;
    GUIController::flipAmount += coins;
    if (effect) effect->play();
}

void Motorcycle_Controller::leanRider() {
    if (leftORright) {
        // With both flags set, the forward step starts from where the backward one ended.
        if (left) blendHipsTowards(leanBackwardTargetPosition);
        if (right) blendHipsTowards(leanForwardTargetPosition);
    } else {
        blendHipsTowards(defaultTargetPosition);
    }
}

// The hips joint is gone after a crash; a blend that fails for any reason is
// skipped for this frame and the tick goes on.
void Motorcycle_Controller::blendHipsTowards(const kv::Vec3& goal) {
    if (!hips) return;
    try {
        // Moves a share of the remaining way: leanSpeed 5 and a 0.02 s frame give t = 0.1, so a
        // goal 1 away is approached as 0.1, then 0.19. The upper limit of 1 keeps a long frame
        // from overshooting the goal.
        const float t = std::clamp(leanSpeed * kv::time().delta, 0.0f, 1.0f);
        kv::ConfigurableJoint& joint = *hips;
        joint.targetPosition = joint.targetPosition + (goal - joint.targetPosition) * t;
    } catch (const std::exception&) {
    }
}

void Motorcycle_Controller::raisePitchWhileRiding() {
    const float dt = kv::time().delta;
    if (accelerate) {
        const kv::Vec3 spin = rearWheel->angularVelocity();
        // The square of the spin. At 40 rad/s with speed 40, w / speed is 40, and a 0.02 s frame
        // gives a pitch of 1 + 40 * 2 * 0.02 = 2.6 before the clamp. The result is set afresh from
        // the spin, not added to the last pitch.
        const float w = glm::dot(spin, spin);
        pitch = std::clamp(1 + (w / speed) * 2 * dt, pitchMin, pitchMax);
    } else {
        pitch = std::clamp(pitch - 2 * dt, pitchMin, pitchMax);
    }
}

// The rider becomes a limp body that falls off the bike; the camera follows it.
void Motorcycle_Controller::carryOutCrash() {
    // Has to come before the joints are destroyed, as the camera's new target is reached through
    // leftHand.
    pointFollowCameraAt(leftHand->gameObject());
    kv::world().destroy(&*leftHand);
    kv::world().destroy(&*rightHand);
    kv::world().destroy(&*leftFoot);
    kv::world().destroy(&*rightFoot);
    kv::world().destroy(&*hips);
    // From here on the limp rider can collide with the bike.
    kv::ignoreLayerCollision(layerNamed("Motorcycle"), layerNamed("Ragdoll"), false);
    // Off the 2D track the parts lose their axis locks and can tumble freely; a 2D bike keeps
    // them.
    if (!is2D)
        for (kv::RigidBody* part : {&*body, &*frontFork, &*frontWheel, &*rearFork, &*rearWheel})
            part->setAxisLocks({});
    isControllable = false;
    crashed = true;
}

// The main camera must carry the follow component that matches is2D; componentOn() throws if it
// does not.
void Motorcycle_Controller::pointFollowCameraAt(kv::GameObject& followed) {
    if (is2D)
        componentOn<CameraFollow2D>(*MainCam).target = &followed;
    else
        componentOn<SmoothFollow>(*MainCam).target = &followed;
}

void Motorcycle_Controller::accbtn() {
    if (forMobile) accelerate = true;
}
// Unlike a press, a release counts whatever forMobile says, so the throttle cannot stay held.
void Motorcycle_Controller::accbtnUP() {
    accelerate = false;
}
void Motorcycle_Controller::Brakebtn() {
    if (forMobile) brake = true;
}
void Motorcycle_Controller::BrakebtnUP() {
    brake = false;
}
