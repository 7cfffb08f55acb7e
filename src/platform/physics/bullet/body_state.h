// What the Bullet backend keeps for one RigidBody: the Bullet body, the colliders
// that make its shape and the joints that use it. It is the physics::BodyState
// the core's RigidBody holds without seeing inside.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/bullet/object_link.h"
#include "platform/physics/rigid_body.h"

namespace kv::bullet {
class BulletWorld;
}

namespace kv::physics {

struct ColliderState;
struct JointState;

struct BodyState {
    explicit BodyState(RigidBody& component);
    ~BodyState();
    BodyState(const BodyState&) = delete;
    BodyState& operator=(const BodyState&) = delete;

    RigidBody& component;
    bullet::BulletWorld* world = nullptr;
    uint64_t serial = 0;  // creation order in the world
    bullet::ObjectLink link;
    btRigidBody body;
    std::unique_ptr<btCompoundShape> compound;  // when the shape is not one centred collider
    std::vector<ColliderState*> solids;         // creation order
    std::vector<ColliderState*> triggers;       // creation order
    std::vector<JointState*> joints;            // joints that use this body
    btVector3 centerOfMass{0, 0, 0};            // in the object's space
    btVector3 linearFactor{1, 1, 1};            // from the axis locks
    btVector3 angularFactor{1, 1, 1};
    bool active = false;   // the component is active in the scene
    bool inWorld = false;  // added to Bullet with its current shape
    bool sleepPending = false;
    int depth = 0;             // parents count, so parents are written before children
    unsigned poseVersion = 0;  // the object's pose version when last synchronised

    bool dynamic() const { return !component.isKinematic; }
    bool hasSolid() const { return !solids.empty(); }
    // The object's pose, from the body's centre-of-mass pose.
    btTransform objectPose() const;
    void applyFactors(bool rotationLocked);
};

}  // namespace kv::physics
