// The Bullet backend: the physics world of one scene and the data it keeps for
// every rigid body, collider and joint. Nothing outside platform/physics/bullet/ sees
// these types.
//
// Structure changes (a component entering or leaving the world) are collected
// and carried out together before the next step or query, so that the order in
// which a batch's components are activated does not matter and every body gets
// its whole shape at once. Removals from Bullet happen at once.
//
// Bullet objects carry an ObjectLink as their user pointer; shapes that belong to
// a collider carry its ColliderState.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/bullet/baked_mesh.h"
#include "platform/physics/bullet/constraint_solver.h"
#include "platform/physics/collider.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/track_profile.h"
#include "platform/scene/layers.h"

namespace kv::bullet {

class BulletWorld;
struct BodyState;
struct ColliderState;
struct JointState;

// What a Bullet collision object stands for.
struct ObjectLink {
    BodyState* body = nullptr;          // a rigid body (its compound of solid colliders)
    ColliderState* collider = nullptr;  // or a collider with an object of its own
};

struct BodyState {
    explicit BodyState(RigidBody& component);
    ~BodyState();
    BodyState(const BodyState&) = delete;
    BodyState& operator=(const BodyState&) = delete;

    RigidBody& component;
    BulletWorld* world = nullptr;
    uint64_t serial = 0;  // creation order in the world
    ObjectLink link;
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
    BulletWorld* world = nullptr;
    uint64_t serial = 0;
    ObjectLink link;
    std::shared_ptr<const BakedMesh> bakedMesh;  // what a mesh shape stands on: outlives it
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

    Joint& component;
    BulletWorld* world = nullptr;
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

class BulletWorld final : public PhysicsWorld {
  public:
    explicit BulletWorld(const LayerTable& layers);
    ~BulletWorld() override;

    // The physics world of the scene `object` is in, if it is a Bullet world.
    static BulletWorld* of(GameObject& object);

    void step(float dt) override;
    void deliverTriggerEntries(World& world) override;
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask) override;
    void ignoreCollision(Collider& a, Collider& b, bool ignore) override;
    void layerCollisionChanged(int layerA, int layerB) override;

    // Component life: add at build, activate / deactivate with the scene, remove at destruction.
    void add(BodyState& body);
    void activate(BodyState& body);
    void deactivate(BodyState& body);
    void remove(BodyState& body);
    void add(ColliderState& collider);
    void activate(ColliderState& collider);
    void deactivate(ColliderState& collider);
    void remove(ColliderState& collider);
    void add(JointState& joint);
    void activate(JointState& joint);
    void deactivate(JointState& joint);
    void remove(JointState& joint);

    // Carries out pending structure changes.
    void flush();

    // Filtering, used by Bullet's callbacks.
    bool shouldCollide(const btCollisionObject& a, const btCollisionObject& b) const;
    bool collidersIgnored(const ColliderState& a, const ColliderState& b) const;
    // The collider of a Bullet object; `childIndex` picks a compound's child.
    static ColliderState* colliderAt(const btCollisionObject& object, int childIndex);
    // The layer of a Bullet object: its component's object's layer.
    int layerOf(const btCollisionObject& object) const;

    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    btRigidBody& fixedBody() { return fixedBody_; }

  private:
    struct PairFilter : btOverlapFilterCallback {
        const BulletWorld* world = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };
    using SerialPair = std::pair<uint64_t, uint64_t>;  // collider serials, lower first
    struct TriggerEntry {
        Ref<Collider> trigger;
        Ref<Collider> other;
    };

    void removeFromWorld(BodyState& body);
    void wakeTouching(const btCollisionObject& leaving);
    void rebuild(BodyState& body);
    void place(ColliderState& collider);
    void unplace(ColliderState& collider);
    void reconcile(JointState& joint);
    void destroyConstraint(JointState& joint);
    BodyState* findOwner(const ColliderState& collider) const;
    static bool jointed(const BodyState& a, const BodyState& b);
    // A joint came or went: its bodies' triggers are filtered again.
    void refilterTriggersOf(const JointState& joint);
    void refilter(btCollisionObject& object);

    static SerialPair serialPair(const ColliderState& a, const ColliderState& b);
    void synchroniseBeforeStep();
    void clampAngularVelocities();
    void writeBackPoses();
    void scanTriggers();

    LayerTable layers_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<ConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    PairFilter filter_;
    btRigidBody fixedBody_;  // the world side of joints without a connected body

    uint64_t nextSerial_ = 1;
    std::vector<BodyState*> bodies_;  // creation order
    std::vector<ColliderState*> colliders_;
    std::vector<JointState*> joints_;
    std::vector<BodyState*> writeOrder_;    // bodies in Bullet, parents first
    std::vector<SerialPair> ignoredPairs_;  // sorted
    std::vector<SerialPair> touching_;      // trigger pairs touching after the last step, sorted
    std::vector<TriggerEntry> pendingEntries_;
    bool structureDirty_ = false;
    bool attachmentsDirty_ = false;  // bodies came or went: colliders look for owners again
    bool writeOrderDirty_ = false;
};

// Conversions between the engine's glm types and Bullet's.
inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 toVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// An object's world pose as a Bullet transform.
btTransform poseOf(const GameObject& object);

}  // namespace kv::bullet
