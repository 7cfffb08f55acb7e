// The world's structure changes: components entering and leaving Bullet, carried
// out together by flush().
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/bullet/world_internals.h"
#include "platform/scene/game_object.h"

namespace kv::bullet {
namespace {

// Slow bodies doze off after Bullet's two seconds below these speeds.
constexpr float sleepLinearSpeed = 0.05f;
constexpr float sleepAngularSpeed = 0.05f;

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
    j.buildConstraint();
    // Joints of one scene lie within a span of creation orders that an int holds.
    j.constraint->setUserConstraintId(int(int64_t(j.serial - firstJointSerial_)));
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

}  // namespace kv::bullet
