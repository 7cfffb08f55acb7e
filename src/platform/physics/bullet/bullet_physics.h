// The Bullet physics backend, as the app sees it: the factory it gives the engine.
#pragma once

#include <memory>

#include "platform/physics/physics.h"

namespace kv {

class LayerTable;

std::unique_ptr<PhysicsWorld> createBulletPhysics(const LayerTable& layers);

}  // namespace kv
