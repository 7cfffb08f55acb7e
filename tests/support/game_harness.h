// A headless game for the gameplay tests: a real engine with Bullet physics on
// the game's assets, a saved-keys store, and helpers to load the level scene or
// a fixture scene and to run frames.
#pragma once

#include <memory>
#include <string>

#include "bike/motorcycle_controller.h"
#include "hud/gui_controller.h"
#include "platform/engine/engine.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"

namespace gameplay {

// A scene file under tests/fixtures/ ("bike/flip_rig.json").
std::string fixture(const std::string& name);

class Game {
  public:
    // Uses `store` when given, else a store of its own that lives as long as the game. The
    // behaviours' class-wide fields go back to their values at program start, so each game
    // starts as a fresh run.
    explicit Game(kv::KeyStore* store = nullptr);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    kv::Engine& engine() { return *engine_; }
    kv::World& world() { return engine_->world(); }
    kv::KeyStore& store() { return *store_; }

    void loadScene(const std::string& name) { world().loadSceneNow(name); }
    void loadFixture(const std::string& name) { world().loadSceneFile(fixture(name)); }

    // Frames of `dt` seconds each (60 per second unless told otherwise).
    void frames(int count, float dt = 1.0f / 60);
    void seconds(float duration, float dt = 1.0f / 60);

    Motorcycle_Controller& bike() { return *Motorcycle_Controller::instance; }
    GUIController& gui() { return *GUIController::instance; }
    kv::GameObject& object(const std::string& path);

  private:
    kv::MemoryStore ownStore_;
    kv::KeyStore* store_;
    std::unique_ptr<kv::Engine> engine_;
};

}  // namespace gameplay
