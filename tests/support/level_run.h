// A level fixture played with the desktop's simulated advert, video, device and
// analytics services: a Canvas with the in-level controller and its panels, the
// bike from templates/motor.json on a flat course, and finish, end-marker,
// checkpoint and rock boxes to touch. The fixture is on the scene list, so the
// reload after a crash loads it again by its number as the game does.
#pragma once

#include <string>
#include <vector>

#include "level/body_trigger.h"
#include "level/checkpoint.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"
#include "support/advert_run.h"

namespace level_test {

class LevelRun : public adverts::AdvertRun {
  public:
    explicit LevelRun(const adverts::RunSettings& settings = {}) : AdvertRun(settings) {
        kv::World& world = game->world();
        std::vector<std::string> scenes = world.sceneList();
        scenes.push_back(sceneName);
        world.setAssets(world.assetsRoot(), world.layers(), scenes);
    }

    // The level scene with "crashed" as saved before it starts, and its first frame.
    void start(int crashedBefore = 0, int level = 1) {
        game->store().setInt("LevelNumber", level);
        game->store().setInt("Prize", 100 * level);
        if (crashedBefore != 0) game->store().setInt("crashed", crashedBefore);
        game->loadScene(sceneName);
        game->frames(1);
        videos.update(0);
    }

    BodyTrigger& body() { return *BodyTrigger::instance; }
    GUIController& gui() { return game->gui(); }
    kv::KeyStore& store() { return game->store(); }

    // The rider's body meets the collider on `path`, as the physics step reports it.
    void touch(const std::string& path) {
        kv::GameObject& trigger = body().gameObject();
        kv::GameObject& other = game->object(path);
        game->world().deliverTriggerEntry(trigger, *trigger.getComponent<kv::Collider>(), other,
                                          *other.getComponent<kv::Collider>());
    }
    void crash() { touch("Rock"); }
    // The bike's body (tagged "Player") passes the checkpoint.
    void passCheckpoint() {
        kv::GameObject& checkpoint = game->object("Checkpoint");
        kv::GameObject& bike = game->object("Motor/Body");
        game->world().deliverTriggerEntry(checkpoint, *checkpoint.getComponent<kv::Collider>(),
                                          bike, *bike.getComponent<kv::Collider>());
    }

    std::vector<kv::SimAnalytics::Event> events() const { return analytics.eventsThisRun(); }
    // The level events sent in this run, by name.
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : analytics.eventsThisRun()) n += e.name == event;
        return n;
    }

    static constexpr const char* sceneName = "../../tests/fixtures/level/course";
};

}  // namespace level_test
