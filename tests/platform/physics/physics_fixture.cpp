/*
 * Builds and drives the engine behind the physics tests: the constructor starts it with Bullet,
 * empties the trigger log and loads a scene, after which a test alternates between steps and
 * lookups by path. The log is one static list shared by the whole process and emptied at both ends
 * of a fixture's life, so two fixtures alive together would mix their entries, and a test must
 * copy what it wants to keep.
 */
#include "platform/physics/physics_fixture.h"
#include "platform/physics/bullet/bullet_physics.h"

#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace kv::test {

KV_TYPE(TriggerRecorder) {}

std::string physicsFixture(const std::string& file) {
    return std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/physics/" + file;
}

PhysicsFixture::PhysicsFixture(const std::string& scene)
    : engine(std::string(KORVANE_SOURCE_DIR) + "/assets", &createBulletPhysics) {
    TriggerRecorder::entries().clear();
    engine.world().loadSceneFile(physicsFixture(scene));
}

PhysicsFixture::~PhysicsFixture() {
    TriggerRecorder::entries().clear();
}

void PhysicsFixture::steps(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(engine.time().fixedDelta);
}

GameObject& PhysicsFixture::object(const std::string& path) {
    GameObject* found = engine.world().findByPath(path);
    if (!found) throw std::runtime_error("no object " + path + " in the fixture");
    return *found;
}

int PhysicsFixture::layer(const std::string& name) {
    return engine.world().layers().find(name).value();
}

std::vector<std::string>& TriggerRecorder::entries() {
    static std::vector<std::string> list;
    return list;
}

// Runs on the receiving object, so an overlap between two recording objects adds two entries, one
// from each side.
void TriggerRecorder::onTriggerEntry(Collider& other) {
    entries().push_back(gameObject().name() + "<-" + other.gameObject().name());
}

}  // namespace kv::test
