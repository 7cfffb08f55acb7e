// The world's ray casts.
#include <algorithm>

#include "platform/physics/bullet/bullet_world.h"
#include "platform/scene/game_object.h"

namespace kv::bullet {
namespace {

// A ray never reaches farther than this.
constexpr float farthestRay = 1e5f;

// Keeps the nearest accepted hit. Whole objects are turned away in needsCollision, single
// colliders in addSingleResult.
struct ClosestSolidHit : btCollisionWorld::RayResultCallback {
    ClosestSolidHit(const BulletWorld& world, const btVector3& from, uint32_t layerMask)
        : world(world), from(from), layerMask(layerMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* link = static_cast<const ObjectLink*>(object.getUserPointer());
        if (!link) return false;
        if (link->collider ? link->collider->component.isTrigger : !link->body->hasSolid())
            return false;
        // Bit n stands for layer n: a mask of 5 lets layers 0 and 2 through. For a body, the layer
        // of its own object counts, not those of its colliders' objects.
        return (layerMask >> world.layerOf(object)) & 1u;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // For a compound Bullet gives the child's index here; without shape info -1 is passed on.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = BulletWorld::colliderAt(*result.m_collisionObject, child);
        // Returning the old fraction leaves the ray at its length, so a collider around the start
        // does not hide what lies behind it.
        if (!c || c->contains(from)) return m_closestHitFraction;
        // Shortens the ray, so only nearer hits are reported from now on.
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

// Without a hit it returns false and leaves hit untouched.
bool BulletWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                          RaycastHit& hit, uint32_t layerMask) {
    const float length = glm::length(direction);
    // The negated tests also turn away NaN.
    if (!(length > 0) || !(maxDistance > 0)) return false;
    // Colliders and bodies waiting to be placed must be in Bullet before the ray is cast.
    flush();
    const float reach = std::min(maxDistance, farthestRay);
    const btVector3 from = toBt(origin);
    // The direction need not be of unit length: (0, 0, 2) with maxDistance 10 is scaled by 5 and
    // ends 10 away, and a hit at fraction 0.25 has distance 2.5.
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

}  // namespace kv::bullet
