// The world's triggers: the overlaps that begin in a step, delivered afterwards.
#include <algorithm>

#include "platform/core/assert.h"
#include "platform/physics/bullet/bullet_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace kv::bullet {

// Sorting the two serials makes the key independent of which body Bullet lists first: serials 7
// and 3 give (3, 7) either way round.
BulletWorld::SerialPair BulletWorld::serialPair(const ColliderState& a, const ColliderState& b) {
    return std::minmax(a.serial, b.serial);
}

// Builds this step's set of touching pairs from the contact manifolds, compares it with the set
// kept in `touching_`, and queues an entry for each pair that is new. The queue waits in
// `pendingEntries_` for deliverTriggerEntries.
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
        // The binary search relies on `touching_` being sorted, which the end of this method
        // ensures for the next scan.
        const bool wasTouching = std::binary_search(touching_.begin(), touching_.end(), key);
        bool touches = wasTouching;
        for (int p = 0; p < points && !touches; ++p)
            touches = m->getContactPoint(p).getDistance() < 0;
        if (!touches) continue;
        touchingNow.push_back(key);
        // A pair that goes on touching stays in the set but is not reported again. Once it drops
        // out of the set, a later touch counts as a new entry.
        if (wasTouching) continue;
        // Two triggers: the older one is the trigger.
        if (!a->component.isTrigger || (b->component.isTrigger && b->serial < a->serial))
            std::swap(a, b);
        began.emplace_back(a, b);
    }
    // Several manifolds can yield the same pair. std::unique removes only adjacent equals, so the
    // sort has to come first.
    std::sort(touchingNow.begin(), touchingNow.end());
    touchingNow.erase(std::unique(touchingNow.begin(), touchingNow.end()), touchingNow.end());
    touching_ = std::move(touchingNow);

    // Ordering by serial makes the delivery order independent of the manifold order and puts
    // duplicates side by side. Duplicates match because the swap above gives a pair the same
    // trigger each time.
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
    // Takes the queue into a local, so entries queued while behaviours run cannot disturb this
    // loop. The clear puts the moved-from vector into a known empty state.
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

// Finds the collider behind a contact. An object linked directly to a collider ignores
// `childIndex`; a body with a compound shape uses it to pick the child, whose user pointer is the
// collider. Null means no collider was found, and scanTriggers skips such a pair.
ColliderState* BulletWorld::colliderAt(const btCollisionObject& object, int childIndex) {
    const auto* link = static_cast<const ObjectLink*>(object.getUserPointer());
    if (!link) return nullptr;
    if (link->collider) return link->collider;
    KV_ASSERT(link->body, "a physics object linked to neither a collider nor a body");
    const BodyState& body = *link->body;
    if (!body.compound) return body.solids.empty() ? nullptr : body.solids.front();
    if (childIndex < 0 || childIndex >= body.compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderState*>(body.compound->getChildShape(childIndex)->getUserPointer());
}

}  // namespace kv::bullet
