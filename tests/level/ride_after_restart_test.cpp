// A level played again in the same run: the files are kept parsed, the tracks baked, the
// chosen level built at its activation with creation orders far from the first load's. Its
// kept ride must still end in the recorded state, bit for bit.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "app/ride_file.h"
#include "app/ride_player.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/bullet/bullet_physics.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"

namespace {

const std::string assets = std::string(KORVANE_SOURCE_DIR) + "/assets";

// The engine with a headless run's systems, the ride player first as in the game.
struct HeadlessGame {
    HeadlessGame() : engine(assets, &kv::createBulletPhysics) { addSystems(); }
    ~HeadlessGame() {
        removeSystems();
        if (first) engine.removeSystem(first);
    }
    void putFirst(kv::EngineSystem* system) {
        removeSystems();
        first = system;
        engine.addSystem(system);
        addSystems();
    }
    void addSystems() {
        engine.addSystem(&ui);
        engine.addSystem(&audio);
        engine.addSystem(&input);
    }
    void removeSystems() {
        engine.removeSystem(&input);
        engine.removeSystem(&audio);
        engine.removeSystem(&ui);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    kv::Engine engine;
    kv::ui::UiSystem ui;
    kv::AudioSystem audio;
    kv::InputSystem input;
    kv::EngineSystem* first = nullptr;
};

TEST(RideAfterRestart, EndsInTheRecordedStateOnTheSmallestAndLargestLevel) {
    kv::MemoryStore store;
    kv::setStore(&store);
    for (const int level : {1, 30}) {
        const kv::Ride ride =
            kv::readRideFile(assets + fmt::format("/rides/level{:02}.ride", level));
        store.setInt("LevelNumber", ride.level);
        store.setInt("SelectedHero", ride.hero);
        store.setInt("SelectedBike", ride.bike);
        {
            // An attempt before: the level built, ridden a little.
            HeadlessGame before;
            before.engine.world().loadSceneNow("Main");
            for (int f = 0; f < 60; ++f) before.engine.runFrame(1.0f / 60);
        }
        store.deleteKey("crashed");
        store.deleteKey("Respawn");
        kv::input().releaseAll();
        HeadlessGame game;
        kv::RidePlayer player(ride, game.ui);
        game.putFirst(&player);
        game.engine.time().timeScale = ride.timeScale;
        // Loaded twice, as by a restart before the ride's first frame.
        game.engine.world().loadSceneNow("Main");
        game.engine.world().loadSceneNow("Main");
        while (!player.done()) game.engine.runFrame(player.nextFrameSeconds());
        EXPECT_EQ(player.framesPlayed(), ride.frames.size()) << "level " << level;
        EXPECT_EQ(fmt::format("{:016x}", player.endStateHash()),
                  fmt::format("{:016x}", ride.endStateHash))
            << "level " << level;
        game.removeSystems();
        game.engine.removeSystem(&player);
        game.first = nullptr;
    }
    kv::setStore(nullptr);
}

}  // namespace
