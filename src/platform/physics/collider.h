// Colliders: the shapes of the physics world.
//
// A collider moves with the nearest rigid body on its object or up its parent
// chain; with none it is static. A trigger collider is not solid: it reports the
// colliders that start to overlap it (to the behaviours of both objects, after
// the physics step) and rays pass through it.
//
// Sizes are in the object's space and scaled by the object's own scale. Each
// contact mixes the two colliders' friction and restitution by their average,
// and takes the larger of their rolling frictions.
// For layer filtering, a solid collider that is part of a body's shape counts on
// the body's object's layer; triggers and static colliders on their own object's.
// An object's layer changed at run time applies to pairs that meet afterwards.
#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace kv {

namespace physics {
// The collider's data in the physics world. Defined by the physics backend
// (physics/bullet/ in this build), which also implements the colliders.
struct ColliderState;
}  // namespace physics

class RigidBody;

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    // Scene fields, read when the collider enters the physics world (at the next
    // step or query, so values set just after addComponent count).
    bool isTrigger = false;
    float friction = 0.6f;
    float restitution = 0;  // 0: no bounce, 1: keeps all its speed
    // Resists a wheel rolling on it: the torque against the roll is this many metres
    // times the contact's push. A tyre's is about its radius times 0.1.
    float rollingFriction = 0;

    // The world-space box around the collider at its object's current pose.
    Bounds bounds() const;
    // The body this collider moves with; null for a static collider.
    RigidBody* attachedBody() const;

    // The physics backend's data for this collider.
    physics::ColliderState* backend() const { return state_.get(); }

  private:
    friend struct physics::ColliderState;
    // Makes the backend's shape from the scene fields.
    virtual void buildShape(physics::ColliderState& state) const = 0;

    int buildOrder() const override { return 20; }
    void onBuilt() override;
    void onActivated() override;
    void onDeactivated() override;
    void onDestroying() override;

    std::unique_ptr<physics::ColliderState> state_;
};

class BoxCollider final : public Collider {
  public:
    Vec3 size{1};
    Vec3 center{0};

  private:
    void buildShape(physics::ColliderState& state) const override;
};

class SphereCollider final : public Collider {
  public:
    float radius = 0.5f;
    Vec3 center{0};

  private:
    void buildShape(physics::ColliderState& state) const override;
};

enum class CapsuleAxis { x, y, z };

class CapsuleCollider final : public Collider {
  public:
    float radius = 0.5f;
    float height = 2;  // end to end, caps included
    CapsuleAxis axis = CapsuleAxis::y;
    Vec3 center{0};

  private:
    void buildShape(physics::ColliderState& state) const override;
};

// A static triangle mesh made from the TrackProfile on the same object.
class MeshCollider final : public Collider {
  private:
    void buildShape(physics::ColliderState& state) const override;
};

}  // namespace kv
