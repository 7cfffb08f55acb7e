// The world's filtering: which pairs of objects and colliders may meet.
#include <algorithm>
#include <span>

#include "platform/physics/bullet/bullet_world.h"
#include "platform/physics/bullet/world_internals.h"
#include "platform/scene/game_object.h"

namespace kv::bullet {

// Pairs of colliders inside compounds are filtered one by one here.
bool childShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const auto* c0 = static_cast<const ColliderState*>(shape0->getUserPointer());
    const auto* c1 = static_cast<const ColliderState*>(shape1->getUserPointer());
    return !(c0 && c1 && c0->world && c0->world->collidersIgnored(*c0, *c1));
}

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
