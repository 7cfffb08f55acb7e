// The physics world seen by the engine's frame loop. A fresh world is made for
// every scene load; components (rigid bodies, colliders, joints) talk to the
// backend through kv::physics().
#pragma once

#include <memory>

namespace kv {

class LayerTable;
class World;

class PhysicsWorld {
  public:
    virtual ~PhysicsWorld() = default;
    // Advances every body by one fixed step of `dt` scaled seconds.
    virtual void step(float dt) = 0;
    // Reports the overlaps that began in the last step to the behaviours of both objects.
    virtual void deliverTriggerEntries(World& world) = 0;
};

using PhysicsFactory = std::unique_ptr<PhysicsWorld> (*)(const LayerTable& layers);

// The physics world of the current scene; null in engines built without physics.
PhysicsWorld* physicsWorld();

}  // namespace kv
