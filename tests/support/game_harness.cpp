#include "support/game_harness.h"

#include <cmath>
#include <stdexcept>

#include "bike/touch_control.h"
#include "level/body_trigger.h"
#include "level/triggers.h"
#include "menu/main_menu.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/bullet/bullet_physics.h"
#include "platform/physics/physics.h"

namespace gameplay {

std::string fixture(const std::string& name) {
    return std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/" + name;
}

void resetSharedFlags() {
    Motorcycle_Controller::crash = false;
    Motorcycle_Controller::crashed = false;
    Motorcycle_Controller::isControllable = true;
    Motorcycle_Controller::score = 0;
    GUIController::levelSelect = false;
    GUIController::homebtn = false;
    GUIController::lifess = 0;
    GUIController::flipAmount = 0;
    MainMenu::menuClicked = false;
    MainMenu::isGameStart = false;
    MainMenu::totalLevels = 30;
    BodyTrigger::finish = false;
    Triggers::finish = false;
    TouchControl::isShow = false;
}

Game::Game(kv::KeyStore* store) : store_(store ? store : &ownStore_) {
    kv::setLogLevel(kv::LogLevel::warn);
    resetSharedFlags();
    kv::input().releaseAll();
    kv::input().endFrame();
    kv::setStore(store_);
    engine_ = std::make_unique<kv::Engine>(std::string(KORVANE_SOURCE_DIR) + "/assets",
                                           &kv::createBulletPhysics);
}

Game::~Game() {
    engine_.reset();
    kv::setStore(nullptr);
    kv::input().releaseAll();
    kv::input().endFrame();
}

void Game::frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine_->runFrame(dt);
}

void Game::seconds(float duration, float dt) {
    frames(static_cast<int>(std::lround(duration / dt)), dt);
}

kv::GameObject& Game::object(const std::string& path) {
    kv::GameObject* found = world().findByPath(path);
    if (!found) throw std::runtime_error("no object " + path + " in the scene");
    return *found;
}

}  // namespace gameplay
