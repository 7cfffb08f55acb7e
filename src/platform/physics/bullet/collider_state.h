// What the Bullet backend keeps for one Collider: its shape, where the shape sits
// on the body it moves with, and its own Bullet object when it has one. It is the
// physics::ColliderState the core's Collider holds without seeing inside.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>

#include "platform/core/math.h"
#include "platform/physics/bullet/baked_mesh.h"
#include "platform/physics/bullet/object_link.h"
#include "platform/physics/collider.h"
#include "platform/physics/track_profile.h"

namespace kv::bullet {
class BulletWorld;
}

namespace kv::physics {

struct BodyState;

struct ColliderState {
    explicit ColliderState(Collider& component);
    ~ColliderState();
    ColliderState(const ColliderState&) = delete;
    ColliderState& operator=(const ColliderState&) = delete;

    // The shape, made from the collider's fields the first time it is needed
    // (fields set just after addComponent still count). Null when it cannot be made.
    btCollisionShape* ensureShape();
    // Builders used by the collider types.
    void setShape(std::unique_ptr<btCollisionShape> newShape, const Vec3& center, float volume);
    void setMesh(const TrackMesh& mesh, const Vec3& scale);

    Collider& component;
    bullet::BulletWorld* world = nullptr;
    uint64_t serial = 0;
    bullet::ObjectLink link;
    std::shared_ptr<const bullet::BakedMesh> bakedMesh;  // what a mesh shape stands on: outlives it
    std::unique_ptr<btCollisionShape> shape;
    bool shapeTried = false;
    btTransform offset = btTransform::getIdentity();  // the shape in its object's space
    float volume = 0;
    bool isMesh = false;

    BodyState* owner = nullptr;  // the body it moves with
    btTransform inOwnerObject =
        btTransform::getIdentity();             // the shape in the owner object's space
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    bool active = false;
    bool placed = false;  // part of its owner's shape, or its own object added to Bullet
    unsigned poseVersion = 0;

    // The shape's current world transform.
    btTransform worldTransform() const;
    bool contains(const btVector3& worldPoint) const;
};

}  // namespace kv::physics
