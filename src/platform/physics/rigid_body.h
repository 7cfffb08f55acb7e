// A rigid body: makes its object move under physics. Its shape is made of the
// solid colliders on its object and on child objects that have no body of their
// own; its centre of mass is their volume-weighted centre.
//
// After every physics step the body's pose is written to its object. An object
// moved by game code is taken there (teleported, keeping its velocity) before the
// next step; a kinematic body follows its object and pushes dynamic bodies.
#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace kv {

namespace physics {
// The body's data in the physics world. Defined by the physics backend
// (physics/bullet/ in this build), which also implements RigidBody.
struct BodyState;
}  // namespace physics

// How a force or torque is applied.
enum class ForceMode {
    force,    // acts over the next physics step: newtons, newton metres
    impulse,  // changes the momentum at once: newton seconds
};

// Locks along and about the world axes: a locked position axis does not move, a
// locked rotation axis does not turn.
struct AxisLocks {
    bool positionX = false, positionY = false, positionZ = false;
    bool rotationX = false, rotationY = false, rotationZ = false;
    bool operator==(const AxisLocks&) const = default;
};

class RigidBody final : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    // Scene fields, read when the body enters the physics world (at the next step
    // or query, so values set just after addComponent count).
    float mass = 1;             // kilograms
    float drag = 0;             // the velocity decays as exp(-drag * seconds)
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;
    // A step that moves the body more than half its thickness is swept, so the
    // body cannot pass through thin things. Sweeps are the costliest part of a
    // step; a thin part held by joints to swept parts can do without.
    bool continuousCollision = true;
    // The axis locks the body starts with; at run time use setAxisLocks().
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    // Live: the angular speed (radians per second) is clamped to this before and
    // after every physics step.
    float maxAngularVelocity = 7;

    // Forces in world axes. A force at a world point also turns the body about its
    // centre of mass. Every one of them wakes the body.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::force);
    // A torque in the body's own axes.
    void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::force);

    // Velocity of the centre of mass, and angular velocity in radians per second.
    // Components on locked axes are dropped.
    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& angularVelocity);

    // Locking an axis also stops the motion along or about it.
    AxisLocks axisLocks() const;
    void setAxisLocks(const AxisLocks& locks);
    // Freezes all rotation and stops it, over the axis locks; unlocking gives the
    // axis locks back.
    bool rotationLocked() const { return rotationLocked_; }
    void setRotationLocked(bool locked);

    // Stops the body and keeps it still until something touches it or a force wakes it.
    void sleep();
    bool isSleeping() const;

    // The pose of the body in the physics world (the object's pose as of the last step).
    Vec3 position() const;
    Quat rotation() const;

    // The physics backend's data for this body.
    physics::BodyState* backend() const { return state_.get(); }

  private:
    int buildOrder() const override { return 10; }
    void onBuilt() override;
    void onActivated() override;
    void onDeactivated() override;
    void onDestroying() override;

    std::unique_ptr<physics::BodyState> state_;
    bool rotationLocked_ = false;
};

}  // namespace kv
