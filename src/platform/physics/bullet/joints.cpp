/*
 * Registers joint components with the physics world and makes their Bullet constraints.
 * JointState::buildConstraint forwards to the component's own override, which first calls
 * fixFrames, then reads frameInA and frameInB, and leaves the finished constraint in the state.
 * The state's body `a` must be set before that, and its world too when there is no connected body.
 */
#include "platform/physics/joints.h"

#include <glm/trigonometric.hpp>

#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"

namespace kv {
namespace {

template <class T>
void reflectJoint(TypeBuilder<T>& t) {
    t.field("connectedBody", static_cast<Ref<RigidBody> T::*>(&Joint::connectedBody));
    t.field("anchor", static_cast<Vec3 T::*>(&Joint::anchor));
    t.field("solverIterations", static_cast<int T::*>(&Joint::solverIterations));
}

const std::vector<std::string> motionNames{"locked", "free"};

}  // namespace

KV_TYPE(HingeJoint) {
    reflectJoint(t);
    t.field("axis", &HingeJoint::axis);
    t.field("useLimits", &HingeJoint::useLimits);
    t.field("minAngle", &HingeJoint::minAngle);
    t.field("maxAngle", &HingeJoint::maxAngle);
}

KV_TYPE(ConfigurableJoint) {
    reflectJoint(t);
    t.field("targetPosition", &ConfigurableJoint::targetPosition);
    t.field("xMotion", &ConfigurableJoint::xMotion, motionNames);
    t.field("yMotion", &ConfigurableJoint::yMotion, motionNames);
    t.field("zMotion", &ConfigurableJoint::zMotion, motionNames);
    t.field("angularXMotion", &ConfigurableJoint::angularXMotion, motionNames);
    t.field("angularYMotion", &ConfigurableJoint::angularYMotion, motionNames);
    t.field("angularZMotion", &ConfigurableJoint::angularZMotion, motionNames);
    t.field("positionSpring", &ConfigurableJoint::positionSpring);
    t.field("positionDamper", &ConfigurableJoint::positionDamper);
    t.field("angularSpring", &ConfigurableJoint::angularSpring);
    t.field("angularDamper", &ConfigurableJoint::angularDamper);
}

namespace physics {

JointState::JointState(Joint& component) : component(component) {}

JointState::~JointState() {
    if (world) world->remove(*this);
}

void JointState::fixFrames(const Vec3& anchor, const btMatrix3x3& basis) {
    // A rebuilt constraint keeps the first frames, so the rest pose does not shift to wherever the
    // bodies have moved since.
    if (framesKnown) return;
    const GameObject& objectA = a->component.gameObject();
    // Poses carry no scale, so the anchor is scaled here: (0, 1, 0) on an object of scale 2
    // becomes (0, 2, 0).
    frameA = btTransform(basis, bullet::toBt(anchor * objectA.scale()));
    const btTransform inWorld = bullet::poseOf(objectA) * frameA;
    // The same world frame seen from B: with unrotated objects, A at x = 1, B at x = 4 and a zero
    // anchor, frameB sits at x = -3.
    frameB = b ? bullet::poseOf(b->component.gameObject()).inverseTimes(inWorld) : inWorld;
    framesKnown = true;
}

btTransform JointState::frameInA() const {
    // A Bullet body's origin is its centre of mass, so that is subtracted: an anchor at y = 1 with
    // the centre at 0.3 becomes 0.7. Working it out on each call lets a rebuild pick up a changed
    // centre.
    return btTransform(btMatrix3x3::getIdentity(), -a->centerOfMass) * frameA;
}

btTransform JointState::frameInB() const {
    return b ? btTransform(btMatrix3x3::getIdentity(), -b->centerOfMass) * frameB : frameB;
}

btRigidBody& JointState::bodyB() const {
    return b ? b->body : world->fixedBody();
}

void JointState::buildConstraint() {
    component.buildConstraint(*this);
}

}  // namespace physics

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::onBuilt() {
    state_ = std::make_unique<physics::JointState>(*this);
    if (auto* world = bullet::BulletWorld::of(gameObject())) world->add(*state_);
}

void Joint::onActivated() {
    if (state_->world) state_->world->activate(*state_);
}

void Joint::onDeactivated() {
    if (state_->world) state_->world->deactivate(*state_);
}

void Joint::onDestroying() {
    if (state_->world) state_->world->remove(*state_);
}

// A zero axis falls back to z, as normalising it would divide by zero.
void HingeJoint::buildConstraint(physics::JointState& state) const {
    // Bullet's hinge turns about the frame's z axis.
    const btVector3 z = bullet::toBt(glm::length(axis) > 0 ? glm::normalize(axis) : Vec3(0, 0, 1));
    btVector3 x, y;
    // Completes z to a right-handed basis. The matrix constructor takes rows, so x, y and z end up
    // as its columns.
    btPlaneSpace1(z, x, y);
    state.fixFrames(anchor,
                    btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()));
    auto hinge = std::make_unique<btHingeConstraint>(state.a->body, state.bodyB(), state.frameInA(),
                                                     state.frameInB());
    // Both frames coincide in the pose where they were fixed, so the limits count from that pose
    // as angle zero.
    if (useLimits) hinge->setLimit(glm::radians(minAngle), glm::radians(maxAngle));
    state.constraint = std::move(hinge);
}

void ConfigurableJoint::buildConstraint(physics::JointState& state) const {
    state.fixFrames(anchor, btMatrix3x3::getIdentity());
    auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(
        state.a->body, state.bodyB(), state.frameInA(), state.frameInB(), RO_XYZ);
    // In Bullet's axis order: 0 to 2 are linear, 3 to 5 angular. So i = 4 below reads the y
    // component of the angular settings.
    const JointMotion motions[6] = {xMotion,        yMotion,        zMotion,
                                    angularXMotion, angularYMotion, angularZMotion};
    for (int i = 0; i < 6; ++i) {
        // A lower limit above the upper one leaves the axis free.
        if (motions[i] == JointMotion::locked)
            joint->setLimit(i, 0, 0);
        else
            joint->setLimit(i, 1, -1);
        const Vec3& stiffness = i < 3 ? positionSpring : angularSpring;
        const Vec3& damping = i < 3 ? positionDamper : angularDamper;
        // A damper alone is enough to enable the spring; a locked axis has no travel for one to
        // act on.
        if (motions[i] == JointMotion::locked || (stiffness[i % 3] <= 0 && damping[i % 3] <= 0))
            continue;
        joint->enableSpring(i, true);
        // Without limitIfNeeded = false Bullet quietly weakens stiff springs.
        joint->setStiffness(i, stiffness[i % 3], false);
        joint->setDamping(i, damping[i % 3], false);
        // Angular springs pull back to the orientation in which the frames were fixed.
        joint->setEquilibriumPoint(i, i < 3 ? targetPosition[i] : 0);
    }
    // Taken before the move; the pointer stays valid only as long as state.constraint holds this
    // joint. liveTarget points into the component, so it sees later changes of the field, and
    // appliedTarget records the value the springs were given here.
    state.springs = joint.get();
    state.liveTarget = &targetPosition;
    state.appliedTarget = targetPosition;
    state.constraint = std::move(joint);
}

}  // namespace kv
