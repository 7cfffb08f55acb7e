// The world of the running engine, installed by the engine while it exists.
#include "platform/core/current.h"

#include <stdexcept>

#include "platform/scene/world.h"

namespace kv {
namespace {

World* currentWorld = nullptr;

}  // namespace

World& world() {
    if (!currentWorld) throw std::logic_error("kv::world() used while no engine exists");
    return *currentWorld;
}
bool hasWorld() {
    return currentWorld != nullptr;
}
void setCurrentWorld(World* world) {
    currentWorld = world;
}
GameTime& time() {
    return world().time();
}
PhysicsWorld* physicsWorld() {
    return currentWorld ? currentWorld->physics() : nullptr;
}

}  // namespace kv
