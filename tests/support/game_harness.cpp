/*
 * Runs the real engine without a window for tests, one fixed-length frame at a time. Building a
 * game resets process-wide state (class fields, input, current store) before the engine starts,
 * and destroying it clears input and store again.
 */
#include "support/game_harness.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/bullet/bullet_physics.h"
#include "platform/physics/physics.h"
#include "platform/scene/reflection.h"

namespace gameplay {

std::string fixture(const std::string& name) {
    return std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/" + name;
}

Game::Game(kv::KeyStore* store) : store_(store ? store : &ownStore_) {
    kv::setLogLevel(kv::LogLevel::warn);
    kv::TypeRegistry::instance().resetClassFields();
    kv::input().releaseAll();
    kv::input().endFrame();
    kv::setStore(store_);
    engine_ = std::make_unique<kv::Engine>(std::string(KORVANE_SOURCE_DIR) + "/assets",
                                           &kv::createBulletPhysics);
}

Game::~Game() {
    // The engine goes while the store is still installed, so nothing it runs on shutdown finds the
    // store already gone.
    engine_.reset();
    kv::setStore(nullptr);
    kv::input().releaseAll();
    kv::input().endFrame();
}

void Game::frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine_->runFrame(dt);
}

void Game::seconds(float duration, float dt) {
    // Rounds because the float quotient can fall just under a whole number, where truncating would
    // lose a frame.
    frames(static_cast<int>(std::lround(duration / dt)), dt);
}

kv::GameObject& Game::object(const std::string& path) {
    kv::GameObject* found = world().findByPath(path);
    if (!found) throw std::runtime_error("no object " + path + " in the scene");
    return *found;
}

}  // namespace gameplay
