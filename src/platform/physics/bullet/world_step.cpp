// The world's step: game code's moves carried into Bullet, one tick, and the
// poses written back.
#include <algorithm>

#include "platform/physics/bullet/bullet_world.h"
#include "platform/scene/game_object.h"

namespace kv::bullet {

// The order matters: bodies must be in the world before poses are carried over, and triggers are
// scanned on the poses after the tick. Spin is clamped before the tick for what game code has set,
// and after it for what the tick has added.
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
        // writeBackPoses records the version it leaves behind, so a difference means that
        // something else has moved the object since.
        if (object.poseVersion() != b->poseVersion) {
            b->poseVersion = object.poseVersion();
            const btTransform pose =
                poseOf(object) * btTransform(btMatrix3x3::getIdentity(), b->centerOfMass);
            b->body.setWorldTransform(pose);
            // A dynamic body is teleported, so both transforms move. A kinematic one keeps its old
            // interpolation transform: Bullet gets its velocity from the gap between the two.
            if (b->dynamic()) {
                b->body.setInterpolationWorldTransform(pose);
                if (!b->sleepPending) b->body.activate(true);
            }
            dynamics_->updateSingleAabb(&b->body);
        }
        // Comes after the move and after flush(), since a rebuild activates the body.
        if (b->sleepPending) {
            b->sleepPending = false;
            b->body.setActivationState(ISLAND_SLEEPING);
        }
    }
    for (ColliderState* c : colliders_) {
        if (!c->placed || !c->object) continue;
        const GameObject& object = c->component.gameObject();
        // A collider that rides on a body is placed anew at every step, because the body moves
        // without game code; a static one only when its object has moved.
        if (c->owner) {
            c->object->setWorldTransform(c->worldTransform());
        } else if (object.poseVersion() != c->poseVersion) {
            c->poseVersion = object.poseVersion();
            c->object->setWorldTransform(c->worldTransform());
            dynamics_->updateSingleAabb(c->object.get());
        }
    }
    for (JointState* j : joints_) {
        // Only a changed target is passed on, as doing so wakes both bodies and would otherwise
        // keep them from ever resting.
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
        // A negative limit counts as 0 and stops all spin.
        const btScalar limit = std::max(b->component.maxAngularVelocity, 0.0f);
        const btVector3 w = b->body.getAngularVelocity();
        // Keeps the axis and cuts the speed: with limit 7, (0, 14, 0) is scaled by 0.5 to (0, 7,
        // 0). The strict comparison also keeps a zero length out of the division.
        if (w.length2() > limit * limit) b->body.setAngularVelocity(w * (limit / w.length()));
    }
}

void BulletWorld::writeBackPoses() {
    // The order is made again only after a change such as a rebuild, which sets each body's depth.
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
        // Read after both setters, so that the next step does not take this write for a move by
        // game code.
        b->poseVersion = object.poseVersion();
    }
}

}  // namespace kv::bullet
