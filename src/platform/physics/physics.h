// The physics world of a scene, as the engine's frame loop and the game see it.
//
// A fresh world is made for every scene load (the engine calls the factory). The
// scene components that live in it are declared in rigid_body.h, collider.h,
// joints.h and track_profile.h; the free functions below are the world-wide
// operations the game uses: ray casts and collision filtering.
//
// Collision filtering has two levels. Layer pairs (the 32 named layers of the
// project's layer table) form a matrix that belongs to the run of the app: it
// starts with every pair colliding and keeps its changes across scene loads.
// Collider pairs belong to the scene's world. Both take effect at once, also for
// pairs that are already touching.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/current.h"  // physicsWorld()
#include "platform/core/math.h"

namespace kv {

class Collider;
class GameObject;
class LayerTable;
class World;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr;  // the collider's object
    std::string tag;               // that object's tag
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

class PhysicsWorld {
  public:
    virtual ~PhysicsWorld() = default;
    // Advances every body by one fixed step of `dt` scaled seconds.
    virtual void step(float dt) = 0;
    // Reports the overlaps that began in the last step to the behaviours of both objects.
    virtual void deliverTriggerEntries(World& world) = 0;

    // See the free functions below.
    virtual bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                         RaycastHit& hit, uint32_t layerMask) = 0;
    virtual void ignoreCollision(Collider& a, Collider& b, bool ignore) = 0;
    // The layer matrix changed for this pair: pairs already touching are filtered again.
    virtual void layerCollisionChanged(int layerA, int layerB) = 0;
};

using PhysicsFactory = std::unique_ptr<PhysicsWorld> (*)(const LayerTable& layers);

// Which stepping a recorded ride was made with. Bump it whenever the same inputs could
// step to another state (the backend, its settings, the order of a frame's physics, the
// math it calls), so older rides are refused instead of replayed wrongly.
// 2: the float trigonometry is the game's own (platform/core/portable_math.h).
inline constexpr int physicsVersion = 2;

// Every layer except "Ignore Raycast".
uint32_t defaultRaycastLayers();

// The nearest solid collider along the ray, on a layer in `layerMask`. Trigger
// colliders are never hit, nor is a collider the ray starts inside. `direction`
// need not be of unit length; `hit.distance` is measured from `origin`.
bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
             uint32_t layerMask = defaultRaycastLayers());

// Makes two colliders pass through each other (and report no trigger entry), or
// collide again. Lasts as long as both colliders.
void ignoreCollision(Collider& a, Collider& b, bool ignore = true);

// Makes every collider on layer A pass through every collider on layer B (A may
// equal B), or collide again. Lasts for the run of the app.
void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool layerCollisionIgnored(int layerA, int layerB);

}  // namespace kv
