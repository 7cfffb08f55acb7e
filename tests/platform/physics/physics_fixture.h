// Physics tests run a real engine with the Bullet world on fixture scenes from
// tests/fixtures/physics, one physics step per frame.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"

namespace kv::test {

std::string physicsFixture(const std::string& file);

struct PhysicsFixture {
    explicit PhysicsFixture(const std::string& scene);
    ~PhysicsFixture();

    // Frames of one physics step (0.02 s) each.
    void steps(int count);
    GameObject& object(const std::string& path);
    template <class T>
    T& component(const std::string& path);
    int layer(const std::string& name);

    Engine engine;
};

// Records every trigger entry its object receives, as "receiver<-other".
class TriggerRecorder final : public Behaviour {
  public:
    static std::vector<std::string>& entries();
    void onTriggerEntry(Collider& other) override;
};

template <class T>
T& PhysicsFixture::component(const std::string& path) {
    T* found = object(path).getComponent<T>();
    if (!found) throw std::runtime_error(path + " has no such component");
    return *found;
}

}  // namespace kv::test
