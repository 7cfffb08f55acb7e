// Joints: hold the rigid body on their own object to a connected body (or, with
// none, to its place in the world). The joint's frame is taken from the poses the
// bodies have when the joint enters the physics world: that relative pose is the
// joint's rest. Jointed bodies do not collide with each other. A joint can be
// destroyed at run time; its bodies then move freely.
#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace kv {

namespace physics {
// The joint's data in the physics world. Defined by the physics backend
// (physics/bullet/ in this build), which also implements the joints.
struct JointState;
}  // namespace physics

class RigidBody;

class Joint : public Component {
  public:
    Joint();
    ~Joint() override;

    // Scene fields, read when the joint enters the physics world (at the next
    // step, so values set just after addComponent count).
    Ref<RigidBody> connectedBody;
    Vec3 anchor{0};  // the joint's point, in this object's space
    // Solver passes over this joint in a step; 0 takes the world's count. A joint
    // whose bodies are light and loosely held settles in fewer passes than the
    // chain that carries the drive.
    int solverIterations = 0;

    // The physics backend's data for this joint.
    physics::JointState* backend() const { return state_.get(); }

  private:
    friend struct physics::JointState;
    // Makes the backend's constraint from the scene fields.
    virtual void buildConstraint(physics::JointState& state) const = 0;

    int buildOrder() const override { return 30; }
    void onBuilt() override;
    void onActivated() override;
    void onDeactivated() override;
    void onDestroying() override;

    std::unique_ptr<physics::JointState> state_;
};

// Lets the bodies turn about one axis through the anchor.
class HingeJoint final : public Joint {
  public:
    Vec3 axis{0, 0, 1};  // in this object's space
    bool useLimits = false;
    // How far this body may turn about `axis` from the rest pose, relative to the
    // connected body, in degrees (right-handed: positive turns +x towards +y about +z).
    float minAngle = -90;
    float maxAngle = 90;

  private:
    void buildConstraint(physics::JointState& state) const override;
};

enum class JointMotion { locked, free };

// Six degrees of freedom, each locked or free, with springs on the free ones. The
// linear springs pull the connected body's anchor point towards this body's anchor
// plus `targetPosition` (in this body's axes); the angular springs pull towards
// the rest orientation.
class ConfigurableJoint final : public Joint {
  public:
    // Live: read at every physics step.
    Vec3 targetPosition{0};

    JointMotion xMotion = JointMotion::free;
    JointMotion yMotion = JointMotion::free;
    JointMotion zMotion = JointMotion::free;
    JointMotion angularXMotion = JointMotion::free;
    JointMotion angularYMotion = JointMotion::free;
    JointMotion angularZMotion = JointMotion::free;
    // Per axis: stiffness (newtons per metre, newton metres per radian) and damping
    // (per metre per second, per radian per second). Zero on both: no spring.
    Vec3 positionSpring{0};
    Vec3 positionDamper{0};
    Vec3 angularSpring{0};
    Vec3 angularDamper{0};

  private:
    void buildConstraint(physics::JointState& state) const override;
};

}  // namespace kv
