// The Bullet backend's physics world of one scene. Nothing outside
// platform/physics/bullet/ sees it.
//
// Structure changes (a component entering or leaving the world) are collected
// and carried out together before the next step or query, so that the order in
// which a batch's components are activated does not matter and every body gets
// its whole shape at once. Removals from Bullet happen at once.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/bullet/body_state.h"
#include "platform/physics/bullet/collider_state.h"
#include "platform/physics/bullet/constraint_solver.h"
#include "platform/physics/bullet/conversions.h"
#include "platform/physics/bullet/joint_state.h"
#include "platform/physics/bullet/object_link.h"
#include "platform/physics/physics.h"
#include "platform/scene/layers.h"
#include "platform/scene/object.h"

namespace kv::bullet {

// The per-component states are the core's physics:: types, defined in this folder.
using physics::BodyState;
using physics::ColliderState;
using physics::JointState;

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

    uint64_t firstJointSerial_ = 0;   // constraint ids count from it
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

}  // namespace kv::bullet
