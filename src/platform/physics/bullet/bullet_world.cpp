// The Bullet world of a scene: set-up, structure changes, the step with its
// synchronisation, trigger entries, ray casts and filtering.
//
// Contents: Bullet callbacks (contacts, child-shape filter) - world set-up -
// component life - structure changes (flush) - the step - triggers - ray casts -
// filtering.
#include "platform/physics/bullet/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace kv::bullet {
namespace {

constexpr float gravity = -9.81f;
// Solver passes per step. Joints start from last step's impulses, so ten passes
// hold the bike together as well as a hundred cold ones; the ride and its jumps
// are tuned at this count.
constexpr int solverIterations = 10;
// Slow bodies doze off after Bullet's two seconds below these speeds.
constexpr float sleepLinearSpeed = 0.05f;
constexpr float sleepAngularSpeed = 0.05f;
// A ray never reaches farther than this.
constexpr float farthestRay = 1e5f;

btEmptyShape& noShape() {
    static btEmptyShape shape;
    return shape;
}

// The collider a contact's side belongs to: the nearest shape up the wrapper
// chain that carries one (a compound's child, a mesh for its triangles).
const ColliderState* colliderOf(const btCollisionObjectWrapper* wrapper) {
    for (; wrapper; wrapper = wrapper->m_parent)
        if (const void* c = wrapper->getCollisionShape()->getUserPointer())
            return static_cast<const ColliderState*>(c);
    return nullptr;
}

// After the internal-edge correction has turned a sphere's contact normal onto the
// face, the contact points are put where that normal says: straight under the
// centre. Left at the edge, the contact would push off-centre and make a spinning
// wheel hop.
void settleSphereContact(btManifoldPoint& cp, const btCollisionObjectWrapper& sphereSide,
                         const btCollisionObjectWrapper& triangleSide) {
    const auto& sphere = static_cast<const btSphereShape&>(*sphereSide.getCollisionShape());
    const auto& triangle = static_cast<const btTriangleShape&>(*triangleSide.getCollisionShape());
    const btTransform& meshPose = triangleSide.getWorldTransform();
    const btVector3 center = sphereSide.getWorldTransform().getOrigin();
    const btVector3 normal = cp.m_normalWorldOnB;
    btVector3 faceNormal;
    triangle.calcNormal(faceNormal);
    faceNormal = meshPose.getBasis() * faceNormal;
    btScalar distance = cp.m_distance1;
    if (btFabs(faceNormal.dot(normal)) > btScalar(0.9999))
        distance = (center - meshPose * triangle.m_vertices1[0]).dot(normal) - sphere.getRadius();
    cp.m_positionWorldOnA = center - normal * sphere.getRadius();
    cp.m_positionWorldOnB = cp.m_positionWorldOnA - normal * distance;
    cp.m_localPointA = sphereSide.getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = meshPose.invXform(cp.m_positionWorldOnB);
    cp.m_distance1 = distance;
}

// Every new or refreshed contact point: internal-edge correction against meshes
// (the mesh is always the manifold's second body), then the colliders' materials.
bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* side0, int, int,
                    const btCollisionObjectWrapper* side1, int partId1, int index1) {
    if (side1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(cp, side1, side0, partId1, index1);
        if (side0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
            settleSphereContact(cp, *side0, *side1);
    }
    const ColliderState* c0 = colliderOf(side0);
    const ColliderState* c1 = colliderOf(side1);
    if (c0 && c1) {
        cp.m_combinedFriction = (c0->component.friction + c1->component.friction) / 2;
        cp.m_combinedRestitution = (c0->component.restitution + c1->component.restitution) / 2;
    }
    return true;
}

// Pairs of colliders inside compounds are filtered one by one here.
bool childShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const auto* c0 = static_cast<const ColliderState*>(shape0->getUserPointer());
    const auto* c1 = static_cast<const ColliderState*>(shape1->getUserPointer());
    return !(c0 && c1 && c0->world && c0->world->collidersIgnored(*c0, *c1));
}

template <class T>
void insertBySerial(std::vector<T*>& list, T* item) {
    list.insert(std::upper_bound(list.begin(), list.end(), item,
                                 [](const T* a, const T* b) { return a->serial < b->serial; }),
                item);
}

int depthOf(const GameObject& object) {
    int depth = 0;
    for (const GameObject* p = object.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// Volume-weighted share of the mass for each shape; the inertia about the centre
// of mass in the object's axes (kept diagonal, as Bullet's bodies are).
btVector3 inertiaOf(const std::vector<ColliderState*>& shapes, float mass,
                    const btVector3& centerOfMass) {
    if (shapes.empty()) return btVector3(1, 1, 1) * (0.1f * mass);  // a ball of radius 0.5
    float totalVolume = 0;
    for (const ColliderState* c : shapes) totalVolume += c->volume;
    btVector3 inertia(0, 0, 0);
    for (const ColliderState* c : shapes) {
        const float share = totalVolume > 0 ? c->volume / totalVolume : 1.0f / shapes.size();
        const float m = mass * share;
        btVector3 own;
        c->shape->calculateLocalInertia(m, own);
        const btMatrix3x3& r = c->inOwnerObject.getBasis();
        const btVector3 d = c->inOwnerObject.getOrigin() - centerOfMass;
        for (int k = 0; k < 3; ++k) {
            btScalar rotated = 0;
            for (int j = 0; j < 3; ++j) rotated += r[k][j] * r[k][j] * own[j];
            inertia[k] += rotated + m * (d.length2() - d[k] * d[k]);
        }
    }
    return inertia;
}

}  // namespace

btTransform poseOf(const GameObject& object) {
    return btTransform(toBt(object.rotation()), toBt(object.position()));
}

// ---- world set-up ----

BulletWorld::BulletWorld(const LayerTable& layers)
    : layers_(layers),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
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
    body.serial = nextSerial_++;
    bodies_.push_back(&body);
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
    collider.serial = nextSerial_++;
    colliders_.push_back(&collider);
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
    joint.serial = nextSerial_++;
    joints_.push_back(&joint);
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

// ---- structure changes ----

void BulletWorld::flush() {
    if (!structureDirty_ && !attachmentsDirty_) return;
    if (attachmentsDirty_) {
        attachmentsDirty_ = false;
        for (ColliderState* c : colliders_)
            if (c->placed && findOwner(*c) != c->owner) unplace(*c);
    }
    for (ColliderState* c : colliders_)
        if (c->active && !c->placed) place(*c);
    for (BodyState* b : bodies_)
        if (b->active && !b->inWorld) rebuild(*b);
    for (JointState* j : joints_) reconcile(*j);
    structureDirty_ = false;
}

BodyState* BulletWorld::findOwner(const ColliderState& collider) const {
    if (collider.isMesh) return nullptr;
    for (const GameObject* o = &collider.component.gameObject(); o; o = o->parent())
        if (const auto* body = o->getComponent<RigidBody>())
            if (body->backend() && body->backend()->world == this && body->backend()->active)
                return body->backend();
    return nullptr;
}

void BulletWorld::place(ColliderState& c) {
    if (!c.ensureShape()) return;  // it could not be built; that was reported
    const GameObject& object = c.component.gameObject();
    c.owner = findOwner(c);
    c.placed = true;
    c.poseVersion = object.poseVersion();
    if (c.owner) {
        // On the body's own object the collider sits exactly at its offset: going
        // through the world pose would round the basis off the identity.
        const GameObject& ownerObject = c.owner->component.gameObject();
        c.inOwnerObject = &ownerObject == &object
                              ? c.offset
                              : poseOf(ownerObject).inverseTimes(poseOf(object)) * c.offset;
        if (!c.component.isTrigger) {
            insertBySerial(c.owner->solids, &c);
            removeFromWorld(*c.owner);  // rebuilt with its new shape
            return;
        }
        insertBySerial(c.owner->triggers, &c);
    }
    // A static collider or a trigger: a Bullet object of its own.
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c.link);
    }
    c.object->setCollisionShape(c.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.component.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    c.object->setWorldTransform(c.worldTransform());
    dynamics_->addCollisionObject(c.object.get(), btBroadphaseProxy::AllFilter,
                                  btBroadphaseProxy::AllFilter);
    // Static objects sleep, so resting bodies are not tested against them; a
    // trigger that rides on a body is tested at every step.
    c.object->forceActivationState(c.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void BulletWorld::unplace(ColliderState& c) {
    if (!c.placed) return;
    c.placed = false;
    if (c.object && c.object->getBroadphaseHandle()) {
        wakeTouching(*c.object);
        dynamics_->removeCollisionObject(c.object.get());
    }
    if (c.owner) {
        std::erase(c.owner->triggers, &c);
        if (std::erase(c.owner->solids, &c) > 0) removeFromWorld(*c.owner);
    }
    c.owner = nullptr;
    structureDirty_ = true;
}

void BulletWorld::removeFromWorld(BodyState& body) {
    if (!body.inWorld) return;
    for (JointState* j : body.joints) destroyConstraint(*j);
    wakeTouching(body.body);
    dynamics_->removeRigidBody(&body.body);
    body.inWorld = false;
    structureDirty_ = true;
}

// Bodies resting on an object that leaves must not stay asleep in the air.
void BulletWorld::wakeTouching(const btCollisionObject& leaving) {
    for (int i = 0, n = dispatcher_->getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == &leaving   ? m->getBody1()
                                         : m->getBody1() == &leaving ? m->getBody0()
                                                                     : nullptr;
        if (other && m->getNumContacts() > 0 && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void BulletWorld::rebuild(BodyState& b) {
    const RigidBody& rb = b.component;
    const GameObject& object = rb.gameObject();
    const auto& massShapes = b.solids.empty() ? b.triggers : b.solids;

    float totalVolume = 0;
    btVector3 weighted(0, 0, 0);
    for (const ColliderState* c : massShapes) {
        totalVolume += c->volume;
        weighted += c->inOwnerObject.getOrigin() * c->volume;
    }
    b.centerOfMass = totalVolume > 0 ? weighted / totalVolume : btVector3(0, 0, 0);

    // One collider that is not turned against the body is used as it is.
    b.compound.reset();
    btCollisionShape* shape = &noShape();
    if (b.solids.size() == 1 &&
        b.solids[0]->inOwnerObject.getBasis() == btMatrix3x3::getIdentity()) {
        shape = b.solids[0]->shape.get();
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
        const btTransform toCenter(btMatrix3x3::getIdentity(), -b.centerOfMass);
        for (ColliderState* c : b.solids)
            b.compound->addChildShape(toCenter * c->inOwnerObject, c->shape.get());
        shape = b.compound.get();
    }

    const float mass = rb.isKinematic ? 0 : (rb.mass > 0 ? rb.mass : 1);
    const btVector3 inertia =
        mass > 0 ? inertiaOf(massShapes, mass, b.centerOfMass) : btVector3(0, 0, 0);
    b.body.setCollisionShape(shape);
    b.body.setMassProps(mass, inertia);
    b.body.setCollisionFlags(btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                             (rb.isKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
    // No gyroscopic terms: they would leak turning into locked axes.
    b.body.setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    if (!rb.useGravity) b.body.setGravity(btVector3(0, 0, 0));
    b.body.setDamping(1 - std::exp(-std::max(rb.drag, 0.0f)),
                      1 - std::exp(-std::max(rb.angularDrag, 0.0f)));
    b.body.setSleepingThresholds(sleepLinearSpeed, sleepAngularSpeed);
    if (mass > 0 && b.hasSolid() && rb.continuousCollision) {
        // Continuous collision once a step moves the body more than half its thickness.
        btVector3 low, high;
        shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 half = (high - low) * 0.5f;
        const btScalar halfThickness = half[half.minAxis()];
        b.body.setCcdMotionThreshold(halfThickness);
        b.body.setCcdSweptSphereRadius(halfThickness * 0.5f);
    } else {
        b.body.setCcdMotionThreshold(0);
    }
    b.applyFactors(rb.rotationLocked());

    const btTransform pose =
        poseOf(object) * btTransform(btMatrix3x3::getIdentity(), b.centerOfMass);
    b.body.setWorldTransform(pose);
    b.body.setInterpolationWorldTransform(pose);
    b.body.updateInertiaTensor();  // torques before the first step need it
    dynamics_->addRigidBody(&b.body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    if (rb.isKinematic)
        b.body.forceActivationState(DISABLE_DEACTIVATION);
    else
        b.body.activate(true);
    b.inWorld = true;
    b.poseVersion = object.poseVersion();
    b.depth = depthOf(object);
    writeOrderDirty_ = true;
}

void BulletWorld::reconcile(JointState& j) {
    const bool wanted = j.active && !j.broken && j.a && j.a->inWorld && (!j.b || j.b->inWorld);
    if (!wanted) {
        destroyConstraint(j);
        return;
    }
    if (j.constraint) return;
    j.component.buildConstraint(j);
    j.constraint->setUserConstraintId(int(j.serial));
    if (j.component.solverIterations > 0)
        j.constraint->setOverrideNumSolverIterations(j.component.solverIterations);
    dynamics_->addConstraint(j.constraint.get(), true);
    j.a->body.activate(true);
    if (j.b) j.b->body.activate(true);
    refilterTriggersOf(j);
}

void BulletWorld::destroyConstraint(JointState& j) {
    if (!j.constraint) return;
    dynamics_->removeConstraint(j.constraint.get());
    solver_->forgetJoint(j.constraint->getUserConstraintId());
    j.constraint.reset();
    j.springs = nullptr;
    for (BodyState* side : {j.a, j.b})
        if (side) side->body.activate(true);
    refilterTriggersOf(j);
}

// ---- the step ----

void BulletWorld::step(float dt) {
    flush();
    synchroniseBeforeStep();
    clampAngularVelocities();
    dynamics_->stepSimulation(dt, 0);  // one tick of dt
    clampAngularVelocities();
    writeBackPoses();
    scanTriggers();
}

void BulletWorld::synchroniseBeforeStep() {
    // Objects moved by game code take their bodies with them; kinematic bodies
    // follow their objects (Bullet derives their velocity from the move).
    for (BodyState* b : bodies_) {
        if (!b->inWorld) continue;
        const GameObject& object = b->component.gameObject();
        if (object.poseVersion() != b->poseVersion) {
            b->poseVersion = object.poseVersion();
            const btTransform pose =
                poseOf(object) * btTransform(btMatrix3x3::getIdentity(), b->centerOfMass);
            b->body.setWorldTransform(pose);
            if (b->dynamic()) {
                b->body.setInterpolationWorldTransform(pose);
                if (!b->sleepPending) b->body.activate(true);
            }
            dynamics_->updateSingleAabb(&b->body);
        }
        if (b->sleepPending) {
            b->sleepPending = false;
            b->body.setActivationState(ISLAND_SLEEPING);
        }
    }
    for (ColliderState* c : colliders_) {
        if (!c->placed || !c->object) continue;
        const GameObject& object = c->component.gameObject();
        if (c->owner) {
            c->object->setWorldTransform(c->worldTransform());
        } else if (object.poseVersion() != c->poseVersion) {
            c->poseVersion = object.poseVersion();
            c->object->setWorldTransform(c->worldTransform());
            dynamics_->updateSingleAabb(c->object.get());
        }
    }
    for (JointState* j : joints_) {
        if (!j->springs || *j->liveTarget == j->appliedTarget) continue;
        j->appliedTarget = *j->liveTarget;
        for (int axis = 0; axis < 3; ++axis)
            j->springs->setEquilibriumPoint(axis, j->appliedTarget[axis]);
        j->a->body.activate(true);
        if (j->b) j->b->body.activate(true);
    }
}

void BulletWorld::clampAngularVelocities() {
    for (BodyState* b : bodies_) {
        if (!b->inWorld || !b->dynamic()) continue;
        const btScalar limit = std::max(b->component.maxAngularVelocity, 0.0f);
        const btVector3 w = b->body.getAngularVelocity();
        if (w.length2() > limit * limit) b->body.setAngularVelocity(w * (limit / w.length()));
    }
}

void BulletWorld::writeBackPoses() {
    if (writeOrderDirty_) {
        writeOrderDirty_ = false;
        writeOrder_.clear();
        for (BodyState* b : bodies_)
            if (b->inWorld && b->dynamic()) writeOrder_.push_back(b);
        std::stable_sort(
            writeOrder_.begin(), writeOrder_.end(),
            [](const BodyState* x, const BodyState* y) { return x->depth < y->depth; });
    }
    // Parents first: moving a parent moves its children's objects too.
    for (BodyState* b : writeOrder_) {
        GameObject& object = b->component.gameObject();
        const btTransform pose = b->objectPose();
        object.setPosition(toVec3(pose.getOrigin()));
        object.setRotation(toQuat(pose.getRotation()));
        b->poseVersion = object.poseVersion();
    }
}

// ---- triggers ----

BulletWorld::SerialPair BulletWorld::serialPair(const ColliderState& a, const ColliderState& b) {
    return std::minmax(a.serial, b.serial);
}

void BulletWorld::scanTriggers() {
    // A pair touches when a contact point penetrates; once touching, it stays so
    // while Bullet keeps any contact point for it.
    std::vector<SerialPair> touchingNow;
    std::vector<std::pair<ColliderState*, ColliderState*>> began;  // (trigger, other)
    for (int i = 0, n = dispatcher_->getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderState* a = colliderAt(*m->getBody0(), first.m_index0);
        ColliderState* b = colliderAt(*m->getBody1(), first.m_index1);
        if (!a || !b || !(a->component.isTrigger || b->component.isTrigger)) continue;
        const SerialPair key = serialPair(*a, *b);
        const bool wasTouching = std::binary_search(touching_.begin(), touching_.end(), key);
        bool touches = wasTouching;
        for (int p = 0; p < points && !touches; ++p)
            touches = m->getContactPoint(p).getDistance() < 0;
        if (!touches) continue;
        touchingNow.push_back(key);
        if (wasTouching) continue;
        // Two triggers: the older one is the trigger.
        if (!a->component.isTrigger || (b->component.isTrigger && b->serial < a->serial))
            std::swap(a, b);
        began.emplace_back(a, b);
    }
    std::sort(touchingNow.begin(), touchingNow.end());
    touchingNow.erase(std::unique(touchingNow.begin(), touchingNow.end()), touchingNow.end());
    touching_ = std::move(touchingNow);

    std::sort(began.begin(), began.end(), [](const auto& x, const auto& y) {
        return std::pair(x.first->serial, x.second->serial) <
               std::pair(y.first->serial, y.second->serial);
    });
    began.erase(std::unique(began.begin(), began.end()), began.end());
    for (const auto& [trigger, other] : began)
        pendingEntries_.push_back(
            {Ref<Collider>(&trigger->component), Ref<Collider>(&other->component)});
}

void BulletWorld::deliverTriggerEntries(World& world) {
    const auto entries = std::move(pendingEntries_);
    pendingEntries_.clear();
    for (const TriggerEntry& e : entries) {
        Collider* trigger = e.trigger.get();
        Collider* other = e.other.get();
        // An earlier entry may have hidden one of them.
        if (!trigger || !other || !trigger->backend()->active || !other->backend()->active)
            continue;
        world.deliverTriggerEntry(trigger->gameObject(), *trigger, other->gameObject(), *other);
    }
}

ColliderState* BulletWorld::colliderAt(const btCollisionObject& object, int childIndex) {
    const auto* link = static_cast<const ObjectLink*>(object.getUserPointer());
    if (!link) return nullptr;
    if (link->collider) return link->collider;
    const BodyState& body = *link->body;
    if (!body.compound) return body.solids.empty() ? nullptr : body.solids.front();
    if (childIndex < 0 || childIndex >= body.compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderState*>(body.compound->getChildShape(childIndex)->getUserPointer());
}

// ---- ray casts ----

namespace {

struct ClosestSolidHit : btCollisionWorld::RayResultCallback {
    ClosestSolidHit(const BulletWorld& world, const btVector3& from, uint32_t layerMask)
        : world(world), from(from), layerMask(layerMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* link = static_cast<const ObjectLink*>(object.getUserPointer());
        if (!link) return false;
        if (link->collider ? link->collider->component.isTrigger : !link->body->hasSolid())
            return false;
        return (layerMask >> world.layerOf(object)) & 1u;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = BulletWorld::colliderAt(*result.m_collisionObject, child);
        if (!c || c->contains(from)) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : result.m_collisionObject->getWorldTransform().getBasis() *
                                          result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    const BulletWorld& world;
    btVector3 from;
    uint32_t layerMask;
    ColliderState* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

}  // namespace

bool BulletWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                          RaycastHit& hit, uint32_t layerMask) {
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return false;
    flush();
    const float reach = std::min(maxDistance, farthestRay);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction * (reach / length));
    ClosestSolidHit result(*this, from, layerMask);
    dynamics_->rayTest(from, to, result);
    if (!result.collider) return false;
    Collider& collider = result.collider->component;
    hit.collider = &collider;
    hit.object = &collider.gameObject();
    hit.tag = hit.object->tag();
    hit.point = toVec3(from.lerp(to, result.m_closestHitFraction));
    hit.normal = toVec3(result.normal.normalized());
    hit.distance = result.m_closestHitFraction * reach;
    return true;
}

// ---- filtering ----

int BulletWorld::layerOf(const btCollisionObject& object) const {
    const auto& link = *static_cast<const ObjectLink*>(object.getUserPointer());
    const Component& component = link.collider
                                     ? static_cast<const Component&>(link.collider->component)
                                     : static_cast<const Component&>(link.body->component);
    return component.gameObject().layer();
}

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                      btBroadphaseProxy* b) const {
    return world->shouldCollide(*static_cast<const btCollisionObject*>(a->m_clientObject),
                                *static_cast<const btCollisionObject*>(b->m_clientObject));
}

bool BulletWorld::shouldCollide(const btCollisionObject& a, const btCollisionObject& b) const {
    const auto* la = static_cast<const ObjectLink*>(a.getUserPointer());
    const auto* lb = static_cast<const ObjectLink*>(b.getUserPointer());
    if (!la || !lb) return false;
    if ((la->body && !la->body->hasSolid()) || (lb->body && !lb->body->hasSolid())) return false;
    const BodyState* movingA = la->body ? la->body : la->collider->owner;
    const BodyState* movingB = lb->body ? lb->body : lb->collider->owner;
    if (movingA && movingA == movingB) return false;  // parts of one body
    // Jointed bodies pass through each other, their triggers included (Bullet
    // itself keeps the two bodies apart).
    if (movingA && movingB && jointed(*movingA, *movingB)) return false;
    const bool triggers = (la->collider && la->collider->component.isTrigger) ||
                          (lb->collider && lb->collider->component.isTrigger);
    if (triggers) {
        if (!movingA && !movingB) return false;  // nothing there can start to overlap
    } else if (!(la->body && la->body->dynamic()) && !(lb->body && lb->body->dynamic())) {
        return false;  // static and kinematic parts do not push each other
    }
    if (layerCollisionIgnored(layerOf(a), layerOf(b))) return false;
    if (ignoredPairs_.empty()) return true;
    // The objects pass through each other only when every pair of their colliders is ignored.
    const auto collidersOf = [](const ObjectLink& link) {
        return link.body ? std::span<ColliderState* const>(link.body->solids)
                         : std::span<ColliderState* const>(&link.collider, 1);
    };
    for (const ColliderState* ca : collidersOf(*la))
        for (const ColliderState* cb : collidersOf(*lb))
            if (!collidersIgnored(*ca, *cb)) return true;
    return false;
}

bool BulletWorld::jointed(const BodyState& a, const BodyState& b) {
    return std::any_of(a.joints.begin(), a.joints.end(), [&](const JointState* j) {
        return j->constraint && (j->a == &b || j->b == &b);
    });
}

void BulletWorld::refilterTriggersOf(const JointState& joint) {
    for (const BodyState* side : {joint.a, joint.b})
        if (side)
            for (ColliderState* trigger : side->triggers)
                if (trigger->object) refilter(*trigger->object);
}

bool BulletWorld::collidersIgnored(const ColliderState& a, const ColliderState& b) const {
    return std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), serialPair(a, b));
}

void BulletWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    ColliderState* sa = a.backend();
    ColliderState* sb = b.backend();
    if (!sa || !sb || sa->world != this || sb->world != this) return;
    const SerialPair key = serialPair(*sa, *sb);
    const auto at = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
    const bool present = at != ignoredPairs_.end() && *at == key;
    if (ignore == present) return;
    if (ignore)
        ignoredPairs_.insert(at, key);
    else
        ignoredPairs_.erase(at);
    for (ColliderState* side : {sa, sb}) {
        if (!side->placed) continue;  // filtered when it is placed
        refilter(side->owner && !side->component.isTrigger ? side->owner->body : *side->object);
    }
}

void BulletWorld::layerCollisionChanged(int layerA, int layerB) {
    for (BodyState* b : bodies_) {
        const int layer = b->component.gameObject().layer();
        if (b->inWorld && (layer == layerA || layer == layerB)) refilter(b->body);
    }
    for (ColliderState* c : colliders_) {
        const int layer = c->component.gameObject().layer();
        if (c->placed && c->object && (layer == layerA || layer == layerB)) refilter(*c->object);
    }
}

// Bullet keeps a pair it has found until the objects part: the object's proxy is
// made again, so its pairs are found again through the filter.
void BulletWorld::refilter(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    dynamics_->refreshBroadphaseProxy(&object);
    if (!object.isStaticObject()) object.activate(true);  // it may have rested on a lost pair
}

}  // namespace kv::bullet

namespace kv {

std::unique_ptr<PhysicsWorld> createBulletPhysics(const LayerTable& layers) {
    return std::make_unique<bullet::BulletWorld>(layers);
}

}  // namespace kv
