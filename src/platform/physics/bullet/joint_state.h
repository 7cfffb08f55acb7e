// What the Bullet backend keeps for one Joint: the bodies it holds, its frames on
// them and its Bullet constraint. It is the physics::JointState the core's Joint
// holds without seeing inside.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "platform/core/math.h"
#include "platform/physics/joints.h"

namespace kv::bullet {
class BulletWorld;
}

namespace kv::physics {

struct BodyState;

struct JointState {
    explicit JointState(Joint& component);
    ~JointState();
    JointState(const JointState&) = delete;
    JointState& operator=(const JointState&) = delete;

    // Fixes the joint frame the first time the joint enters the world: at `anchor`
    // with `basis` in A's object space, and wherever that is in B's object space.
    void fixFrames(const Vec3& anchor, const btMatrix3x3& basis);
    // The frames in the bodies' centre-of-mass spaces (B: the world's when unconnected).
    btTransform frameInA() const;
    btTransform frameInB() const;
    btRigidBody& bodyB() const;
    // Has the joint make its constraint from its scene fields.
    void buildConstraint();

    Joint& component;
    bullet::BulletWorld* world = nullptr;
    uint64_t serial = 0;
    BodyState* a = nullptr;                           // the body on the joint's object
    BodyState* b = nullptr;                           // the connected body; null: the world
    btTransform frameA = btTransform::getIdentity();  // in A's object space
    btTransform frameB = btTransform::getIdentity();  // in B's object space, or the world's
    bool framesKnown = false;
    std::unique_ptr<btTypedConstraint> constraint;
    // Configurable joints: the constraint whose spring targets follow `liveTarget`.
    btGeneric6DofSpring2Constraint* springs = nullptr;
    const Vec3* liveTarget = nullptr;
    Vec3 appliedTarget{0};
    bool active = false;
    bool broken = false;  // a body it held is gone
};

}  // namespace kv::physics
