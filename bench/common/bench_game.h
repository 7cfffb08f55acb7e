// The game's engine on the real assets with the systems a headless run has: the interface,
// the listener and input ageing. Systems added with runBefore() (a window, a ride player)
// take their turns ahead of them, in the order added, as the game puts its platform and
// its ride input first. Tests that ride a level headless use it too.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/bullet/bullet_physics.h"
#include "platform/ui/ui_system.h"

namespace kv::bench {

class BenchGame {
  public:
    BenchGame() : engine(std::string(KORVANE_SOURCE_DIR) + "/assets", &kv::createBulletPhysics) {
        addSystems();
    }
    ~BenchGame() {
        removeSystems();
        for (EngineSystem* s : first_) engine.removeSystem(s);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    void runBefore(EngineSystem* system) {
        removeSystems();
        first_.push_back(system);
        engine.addSystem(system);
        addSystems();
    }

    Engine engine;
    ui::UiSystem ui;

  private:
    void addSystems() {
        engine.addSystem(&ui);
        engine.addSystem(&audio_);
        engine.addSystem(&input_);
    }
    void removeSystems() {
        engine.removeSystem(&input_);
        engine.removeSystem(&audio_);
        engine.removeSystem(&ui);
    }

    InputSystem input_;
    AudioSystem audio_;
    std::vector<EngineSystem*> first_;
};

}  // namespace kv::bench
