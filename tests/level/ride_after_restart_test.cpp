// A level played again in the same run: the files are kept parsed, the tracks baked, the
// chosen level built at its activation with creation orders far from the first load's. Its
// kept ride must still end in the recorded state, bit for bit.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "../../bench/common/bench_game.h"
#include "app/ride/ride_file.h"
#include "app/ride/ride_player.h"
#include "platform/input/input.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"

namespace {

const std::string assets = std::string(KORVANE_SOURCE_DIR) + "/assets";

TEST(RideAfterRestart, EndsInTheRecordedStateOnTheSmallestAndLargestLevel) {
    kv::MemoryStore store;
    kv::setStore(&store);
    for (const int level : {1, 30}) {
        const korvane::Ride ride =
            korvane::readRideFile(assets + fmt::format("/rides/level{:02}.ride", level));
        store.setInt("LevelNumber", ride.level);
        store.setInt("SelectedHero", ride.hero);
        store.setInt("SelectedBike", ride.bike);
        {
            // An attempt before: the level built, ridden a little.
            kv::bench::BenchGame before;
            before.engine.world().loadSceneNow("Main");
            for (int f = 0; f < 60; ++f) before.engine.runFrame(1.0f / 60);
        }
        store.deleteKey("crashed");
        store.deleteKey("Respawn");
        kv::input().releaseAll();
        kv::bench::BenchGame game;
        korvane::RidePlayer player(ride, game.ui);
        game.runBefore(&player);
        game.engine.time().timeScale = ride.timeScale;
        // Loaded twice, as by a restart before the ride's first frame.
        game.engine.world().loadSceneNow("Main");
        game.engine.world().loadSceneNow("Main");
        while (!player.done()) game.engine.runFrame(player.nextFrameSeconds());
        EXPECT_EQ(player.framesPlayed(), ride.frames.size()) << "level " << level;
        EXPECT_EQ(fmt::format("{:016x}", player.endStateHash()),
                  fmt::format("{:016x}", ride.endStateHash))
            << "level " << level;
    }
    kv::setStore(nullptr);
}

}  // namespace
