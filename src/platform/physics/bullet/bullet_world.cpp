// The Bullet world of a scene: its set-up and the life of the components in it.
// The rest of the world is in the world_*.cpp files beside this one: structure
// changes, the step, triggers, ray casts, filtering and contacts.
#include "platform/physics/bullet/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "platform/core/log.h"
#include "platform/physics/bullet/world_internals.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace kv::bullet {
namespace {

constexpr float gravity = -9.81f;
// Solver passes per step. Joints start from last step's impulses, so ten passes
// hold the bike together as well as a hundred cold ones; the ride and its jumps
// are tuned at this count.
constexpr int solverIterations = 10;

// Contact manifolds and collision algorithms come from pools made with each world. Bullet's
// default of 4096 of each reserves 4.4 MB; a level's busiest moment holds a few dozen pairs.
// A pool that runs out takes more from the heap, so the count changes no contact.
btDefaultCollisionConstructionInfo pooledPairs() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

btEmptyShape& noShape() {
    static btEmptyShape shape;
    return shape;
}

// ---- world set-up ----

BulletWorld::BulletWorld(const LayerTable& layers)
    : layers_(layers),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>(pooledPairs())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<ConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), configuration_.get())),
      fixedBody_(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &noShape())) {
    dynamics_->setGravity(btVector3(0, gravity, 0));
    btContactSolverInfo& solverInfo = dynamics_->getSolverInfo();
    solverInfo.m_numIterations = solverIterations;
    solverInfo.m_splitImpulse = 1;
    // Only active objects get their boxes updated: refreshing a static object's box
    // moves it into the broadphase's tree of moving objects. Objects moved by game
    // code are updated where they are moved.
    dynamics_->setForceUpdateAllAabbs(false);
    filter_.world = this;
    // New pairs are looked for once per step over the whole tree: updating each
    // moved box at once would meet every pair of the bike's touching parts twice.
    broadphase_->m_deferedcollide = true;
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    gContactAddedCallback = &onContactAdded;
    gCompoundChildShapePairCallback = &childShapesCollide;
    gCompoundCompoundChildShapePairCallback = &childShapesCollide;
}

BulletWorld::~BulletWorld() {
    // Components may outlive the world (objects kept across a scene load): they
    // are taken out of Bullet and left without a world.
    for (JointState* j : joints_) {
        destroyConstraint(*j);
        j->world = nullptr;
    }
    for (BodyState* b : bodies_) {
        if (b->inWorld) dynamics_->removeRigidBody(&b->body);
        b->inWorld = false;
        b->world = nullptr;
    }
    for (ColliderState* c : colliders_) {
        if (c->object && c->object->getBroadphaseHandle())
            dynamics_->removeCollisionObject(c->object.get());
        c->placed = false;
        c->owner = nullptr;
        c->world = nullptr;
    }
}

BulletWorld* BulletWorld::of(GameObject& object) {
    return dynamic_cast<BulletWorld*>(object.world().physics());
}

// ---- component life ----

void BulletWorld::add(BodyState& body) {
    body.world = this;
    body.serial = body.component.creationOrder();
    insertBySerial(bodies_, &body);
}

void BulletWorld::activate(BodyState& body) {
    body.active = true;
    attachmentsDirty_ = true;
    structureDirty_ = true;
}

void BulletWorld::deactivate(BodyState& body) {
    body.active = false;
    removeFromWorld(body);
    for (ColliderState* c : std::vector(body.solids)) unplace(*c);
    for (ColliderState* c : std::vector(body.triggers)) unplace(*c);
    attachmentsDirty_ = true;
}

void BulletWorld::remove(BodyState& body) {
    deactivate(body);
    // Joints that held this body are broken for good.
    for (JointState* j : std::vector(body.joints)) {
        destroyConstraint(*j);
        j->broken = true;
        for (BodyState* side : {j->a, j->b})
            if (side) std::erase(side->joints, j);
        j->a = j->b = nullptr;
    }
    std::erase(bodies_, &body);
    std::erase(writeOrder_, &body);
    body.world = nullptr;
}

void BulletWorld::add(ColliderState& collider) {
    collider.world = this;
    collider.serial = collider.component.creationOrder();
    insertBySerial(colliders_, &collider);
}

void BulletWorld::activate(ColliderState& collider) {
    collider.active = true;
    structureDirty_ = true;
}

void BulletWorld::deactivate(ColliderState& collider) {
    collider.active = false;
    unplace(collider);
}

void BulletWorld::remove(ColliderState& collider) {
    deactivate(collider);
    std::erase(colliders_, &collider);
    collider.world = nullptr;
}

void BulletWorld::add(JointState& joint) {
    joint.world = this;
    joint.serial = joint.component.creationOrder();
    if (!firstJointSerial_) firstJointSerial_ = joint.serial;
    insertBySerial(joints_, &joint);
}

void BulletWorld::activate(JointState& joint) {
    joint.active = true;
    if (joint.broken) return;
    GameObject& object = joint.component.gameObject();
    const auto* own = object.getComponent<RigidBody>();
    const RigidBody* connected = joint.component.connectedBody.get();
    joint.a = own && own->backend()->world == this ? own->backend() : nullptr;
    joint.b = connected && connected->backend()->world == this ? connected->backend() : nullptr;
    if (!joint.a || joint.a == joint.b) {
        log(LogLevel::error,
            "{}: a joint needs a RigidBody on its own object, other than its "
            "connectedBody",
            joint.component.describe());
        joint.a = joint.b = nullptr;
        return;
    }
    joint.a->joints.push_back(&joint);
    if (joint.b) joint.b->joints.push_back(&joint);
    structureDirty_ = true;
}

void BulletWorld::deactivate(JointState& joint) {
    joint.active = false;
    destroyConstraint(joint);
    for (BodyState* side : {joint.a, joint.b})
        if (side) std::erase(side->joints, &joint);
    joint.a = joint.b = nullptr;
}

void BulletWorld::remove(JointState& joint) {
    deactivate(joint);
    std::erase(joints_, &joint);
    joint.world = nullptr;
}

}  // namespace kv::bullet

namespace kv {

std::unique_ptr<PhysicsWorld> createBulletPhysics(const LayerTable& layers) {
    return std::make_unique<bullet::BulletWorld>(layers);
}

}  // namespace kv
