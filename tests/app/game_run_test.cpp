// A run driven a frame at a time, as a browser's own loop drives it: it stops when its frames
// are over, ends with the same status as the desktop's loop, and holds its data folder until it
// is gone, so the next run in the same process can start.
#include "app/game_run.h"

#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "app/data_folder_lock.h"
#include "support/temp_folder.h"

namespace korvane {
namespace {

Options headlessFrames(const std::string& dataFolder, long frames) {
    Options options;
    options.headless = true;
    options.scene = "Plain";
    options.frames = frames;
    options.dataDir = dataFolder;
    options.assets = std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/core/assets";
    return options;
}

TEST(GameRun, StopsAfterItsFramesAndRunsNoMoreWhenAskedAgain) {
    const kv::test::temp::TempFolder data;
    GameRun run(headlessFrames(data.path().string(), 3), KORVANE_SOURCE_DIR);
    int framesRun = 1;
    while (run.runFrame()) ++framesRun;
    EXPECT_EQ(framesRun, 3);
    EXPECT_FALSE(run.runFrame());
    EXPECT_EQ(run.finish(), 0);
}

TEST(GameRun, HoldsItsDataFolderUntilItIsGone) {
    const kv::test::temp::TempFolder data;
    const Options options = headlessFrames(data.path().string(), 1);
    {
        GameRun first(options, KORVANE_SOURCE_DIR);
        EXPECT_THROW(GameRun(options, KORVANE_SOURCE_DIR), DataFolderInUse);
        while (first.runFrame()) {
        }
        EXPECT_EQ(first.finish(), 0);
    }
    GameRun second(options, KORVANE_SOURCE_DIR);
    while (second.runFrame()) {
    }
    EXPECT_EQ(second.finish(), 0);
}

}  // namespace
}  // namespace korvane
