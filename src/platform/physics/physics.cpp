/*
 * Passes the game's ray casts and collision filtering on to the current physics world, and keeps
 * the layer matrix itself. With no such world a ray hits nothing and a collider pair request is
 * dropped, but a layer change is still recorded. The matrix is changed before the world is told,
 * so the world can already read the new state.
 */
#include "platform/physics/physics.h"

#include <array>

#include "platform/core/current.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"

namespace kv {
namespace {

// Bit b of ignoredLayers[a]: layers a and b pass through each other. Shared by
// every physics world of the run, like a project setting changed at run time.
std::array<uint32_t, LayerTable::count> ignoredLayers{};

bool validLayer(int layer) {
    return layer >= 0 && layer < LayerTable::count;
}

}  // namespace

uint32_t defaultRaycastLayers() {
    // With no world, or no layer of that name, the mask keeps all 32 bits. Layer 2 would give
    // 0xFFFFFFFB.
    const auto ignored = hasWorld() ? world().layers().find("Ignore Raycast") : std::nullopt;
    return ignored ? ~(1u << *ignored) : ~0u;
}

bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
             uint32_t layerMask) {
    PhysicsWorld* physics = physicsWorld();
    return physics && physics->raycast(origin, direction, maxDistance, hit, layerMask);
}

void ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* physics = physicsWorld()) physics->ignoreCollision(a, b, ignore);
}

void ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!validLayer(layerA) || !validLayer(layerB)) {
        log(LogLevel::error, "ignoreLayerCollision: layers {} and {} must be 0..{}", layerA, layerB,
            LayerTable::count - 1);
        return;
    }
    // The lines below flip bits instead of setting them, so a request that changes nothing must
    // stop here.
    if (layerCollisionIgnored(layerA, layerB) == ignore) return;
    ignoredLayers[layerA] ^= 1u << layerB;
    // Keeps the matrix symmetric. For a layer paired with itself, a second flip would undo the
    // first.
    if (layerA != layerB) ignoredLayers[layerB] ^= 1u << layerA;
    if (PhysicsWorld* physics = physicsWorld()) physics->layerCollisionChanged(layerA, layerB);
}

bool layerCollisionIgnored(int layerA, int layerB) {
    return validLayer(layerA) && validLayer(layerB) && ((ignoredLayers[layerA] >> layerB) & 1u);
}

}  // namespace kv
