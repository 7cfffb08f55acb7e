/*
 * Joins the RigidBody component to the Bullet body that moves it. Once built, the component owns a
 * BodyState and offers it to its object's BulletWorld, and the later lifecycle callbacks pass
 * activation and removal on to that world. Pushes and velocity changes first go through wake(), so
 * they act on a body whose queued structure changes are done. Axis locks become Bullet factors,
 * which the velocity setters apply again. Until the state exists, changes to motion are dropped
 * and velocities read as zero.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/assert.h"
#include "platform/core/log.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"

namespace kv {

KV_TYPE(RigidBody) {
    t.field("mass", &RigidBody::mass);
    // The world hands Bullet 1 - exp(-drag) as damping, the share of speed lost in a second: a
    // drag of 0.5 becomes about 0.39, and a negative one counts as 0.
    t.field("drag", &RigidBody::drag);
    t.field("angularDrag", &RigidBody::angularDrag);
    t.field("useGravity", &RigidBody::useGravity);
    t.field("isKinematic", &RigidBody::isKinematic);
    t.field("continuousCollision", &RigidBody::continuousCollision);
    t.field("freezePositionX", &RigidBody::freezePositionX);
    t.field("freezePositionY", &RigidBody::freezePositionY);
    t.field("freezePositionZ", &RigidBody::freezePositionZ);
    t.field("freezeRotationX", &RigidBody::freezeRotationX);
    t.field("freezeRotationY", &RigidBody::freezeRotationY);
    t.field("freezeRotationZ", &RigidBody::freezeRotationZ);
    t.field("maxAngularVelocity", &RigidBody::maxAngularVelocity);
}

namespace physics {

// Mass 1 and the null shape only fill in until BulletWorld::rebuild() sets the real ones. The user
// pointer leads to a member, so the state must stay at one address; the collision filter finds the
// body through it.
BodyState::BodyState(RigidBody& component)
    : component(component), body(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, nullptr)) {
    link.body = this;
    body.setUserPointer(&link);
}

BodyState::~BodyState() {
    if (world) world->remove(*this);
}

btTransform BodyState::objectPose() const {
    // Undoes the shift rebuild() made to the centre of mass. With the centre at (0, 0.5, 0), an
    // object at (0, 1, 0) turned 90 degrees about z has its Bullet origin at (-0.5, 1, 0), and
    // this gives (0, 1, 0) back.
    return body.getWorldTransform() * btTransform(btMatrix3x3::getIdentity(), -centerOfMass);
}

void BodyState::applyFactors(bool rotationLocked) {
    const RigidBody& c = component;
    // A factor is 1 on a free axis and 0 on a locked one: freezing only Y gives (1, 0, 1), which
    // turns a velocity of (3, -2, 0) into (3, 0, 0).
    linearFactor = btVector3(!c.freezePositionX, !c.freezePositionY, !c.freezePositionZ);
    angularFactor = rotationLocked
                        ? btVector3(0, 0, 0)
                        : btVector3(!c.freezeRotationX, !c.freezeRotationY, !c.freezeRotationZ);
    body.setLinearFactor(linearFactor);
    body.setAngularFactor(angularFactor);
    // Bullet keeps the velocity along a newly locked axis: it is stopped here.
    body.setLinearVelocity(body.getLinearVelocity() * linearFactor);
    body.setAngularVelocity(body.getAngularVelocity() * angularFactor);
}

}  // namespace physics

using bullet::toBt;
using bullet::toVec3;

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::onBuilt() {
    // Written as a negation so that NaN is caught too. The field keeps its value; rebuild() makes
    // the same test.
    if (!(mass > 0))
        log(LogLevel::warn, "{}: RigidBody mass {} is not above zero; 1 is used", describe(), mass);
    state_ = std::make_unique<physics::BodyState>(*this);
    state_->applyFactors(rotationLocked_);
    if (auto* world = bullet::BulletWorld::of(gameObject())) world->add(*state_);
}

void RigidBody::onActivated() {
    KV_ASSERT(state_, "{} activated before it was built", describe());
    if (state_->world) state_->world->activate(*state_);
}

void RigidBody::onDeactivated() {
    if (state_->world) state_->world->deactivate(*state_);
}

void RigidBody::onDestroying() {
    if (state_->world) state_->world->remove(*state_);
}

namespace {

// Before a push, pending structure changes are carried out: the body's mass comes
// with its colliders.
void wake(physics::BodyState& state) {
    // Flushing comes first because a new body still has mass 1: an impulse of 10 would give it a
    // speed of 10, where a mass of 200 should get 0.05.
    if (state.world) state.world->flush();
    state.sleepPending = false;
    state.body.activate(true);
}

}  // namespace

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    if (!state_) return;
    wake(*state_);
    // A force builds up until a step integrates it; an impulse changes the velocity at once.
    if (mode == ForceMode::force)
        state_->body.applyCentralForce(toBt(force));
    else
        state_->body.applyCentralImpulse(toBt(force));
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!state_) return;
    wake(*state_);
    // Measured after wake(), since a rebuild can move the centre of mass.
    const btVector3 arm = toBt(worldPoint) - state_->body.getCenterOfMassPosition();
    if (mode == ForceMode::force)
        state_->body.applyForce(toBt(force), arm);
    else
        state_->body.applyImpulse(toBt(force), arm);
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!state_) return;
    wake(*state_);
    if (mode == ForceMode::force)
        state_->body.applyTorque(toBt(torque));
    else
        state_->body.applyTorqueImpulse(toBt(torque));
}

void RigidBody::addRelativeTorque(const Vec3& torque, ForceMode mode) {
    if (!state_) return;
    addTorque(toVec3(state_->body.getWorldTransform().getBasis() * toBt(torque)), mode);
}

Vec3 RigidBody::velocity() const {
    return state_ ? toVec3(state_->body.getLinearVelocity()) : Vec3(0);
}

void RigidBody::setVelocity(const Vec3& velocity) {
    if (!state_) return;
    wake(*state_);
    // Bullet's setter ignores the factor, so locked axes are masked here, after a flush that may
    // have recomputed it.
    state_->body.setLinearVelocity(toBt(velocity) * state_->linearFactor);
}

Vec3 RigidBody::angularVelocity() const {
    return state_ ? toVec3(state_->body.getAngularVelocity()) : Vec3(0);
}

void RigidBody::setAngularVelocity(const Vec3& angularVelocity) {
    if (!state_) return;
    wake(*state_);
    state_->body.setAngularVelocity(toBt(angularVelocity) * state_->angularFactor);
}

AxisLocks RigidBody::axisLocks() const {
    return {freezePositionX, freezePositionY, freezePositionZ,
            freezeRotationX, freezeRotationY, freezeRotationZ};
}

void RigidBody::setAxisLocks(const AxisLocks& locks) {
    freezePositionX = locks.positionX;
    freezePositionY = locks.positionY;
    freezePositionZ = locks.positionZ;
    freezeRotationX = locks.rotationX;
    freezeRotationY = locks.rotationY;
    freezeRotationZ = locks.rotationZ;
    if (state_) state_->applyFactors(rotationLocked_);
}

void RigidBody::setRotationLocked(bool locked) {
    // Kept even before the state exists; onBuilt() applies it then. The separate freeze flags stay
    // untouched, so unlocking brings them back.
    rotationLocked_ = locked;
    if (state_) state_->applyFactors(rotationLocked_);
}

void RigidBody::sleep() {
    if (!state_) return;
    state_->body.setLinearVelocity(btVector3(0, 0, 0));
    state_->body.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet ignores this on a body set to DISABLE_DEACTIVATION, as kinematic ones are.
    state_->body.setActivationState(ISLAND_SLEEPING);
    // Kept asleep over a teleport of its object before the next step.
    state_->sleepPending = true;
}

bool RigidBody::isSleeping() const {
    return state_ && state_->body.getActivationState() == ISLAND_SLEEPING;
}

Vec3 RigidBody::position() const {
    // Outside the world Bullet's pose may be stale, as rebuild() sets it on entry.
    if (!state_ || !state_->inWorld) return gameObject().position();
    return toVec3(state_->objectPose().getOrigin());
}

Quat RigidBody::rotation() const {
    if (!state_ || !state_->inWorld) return gameObject().rotation();
    return bullet::toQuat(state_->objectPose().getRotation());
}

}  // namespace kv
