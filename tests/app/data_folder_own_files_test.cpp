// The game's own files in its data folder, as the running game meets them: a pipe in the place of
// one never holds the game up, and a link in the place of one never lets it read or write outside
// the folder. Each is refused with a warning naming it, and left as it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;
using temp::readBytes;
using temp::TempFolder;
using temp::writeBytes;
using ::testing::HasSubstr;

// stdout and stderr together; the status is 137 when the game was killed
using GameRun = ProgramRun;

// The game headless in `data` until its script ends: the menu, then level 1 started. A game that
// waits on a file is killed after two minutes, so the test fails rather than hangs.
GameRun runGame(const fs::path& data) {
    const fs::path script = data.parent_path() / "start_level.txt";
    writeBytes(script, "wait-frames 2\nset-int LevelNumber 1\nload-scene Main\nwait-frames 5\n");
    const std::string command = "timeout -s KILL 120 " + std::string(KORVANE_BINARY) +
                                " --headless --data-dir " + data.string() + " --script " +
                                script.string() + " 2>&1";
    return runCommand(command);
}

// The files the game reads at its start, in its menu and at a level's start.
const std::vector<std::string> ownFiles = {"korvane.log",        "controls.toml",
                                           "ghost.toml",         "best/level01.ride",
                                           "best/level01.poses", "best/level01.time"};

TEST(DataFolderOwnFiles, APipeInThePlaceOfOneIsRefusedWithAWarningAndTheGameGoesOn) {
    TempFolder folder;
    const fs::path data = folder.path() / "data";
    fs::create_directories(data / "best");
    for (const std::string& name : ownFiles)
        ASSERT_EQ(::mkfifo((data / name).c_str(), 0644), 0) << name;

    const GameRun run = runGame(data);

    ASSERT_EQ(run.status, 0) << run.output;
    for (const std::string& name : ownFiles) {
        EXPECT_THAT(run.output,
                    HasSubstr((data / name).string() + ": is a pipe, not a regular file"))
            << name;
        EXPECT_TRUE(fs::is_fifo(data / name)) << name << " is left as it is";
    }
    EXPECT_THAT(run.output, HasSubstr("the log goes to the terminal only"));
}

TEST(DataFolderOwnFiles, ALinkInThePlaceOfOneIsNotFollowed) {
    TempFolder folder;
    const fs::path data = folder.path() / "data";
    const fs::path outside = folder.path() / "outside";
    fs::create_directories(data);
    fs::create_directories(outside);
    const std::string controls = "[controls]\nthrottle = [\"I\"]\n";
    const std::string ghost = "[ghost]\nshown = false\n";
    writeBytes(outside / "log.txt", "the player's own text\n");
    writeBytes(outside / "controls.toml", controls);
    writeBytes(outside / "ghost.toml", ghost);
    fs::create_symlink(outside / "log.txt", data / "korvane.log");
    fs::create_symlink(outside / "controls.toml", data / "controls.toml");
    fs::create_symlink(outside / "ghost.toml", data / "ghost.toml");

    const GameRun run = runGame(data);

    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"korvane.log", "controls.toml", "ghost.toml"})
        EXPECT_THAT(run.output, HasSubstr((data / name).string() +
                                          ": is a link, which the game does not follow among its "
                                          "own files"))
            << name;
    EXPECT_THAT(run.output, HasSubstr("the default controls are used"));
    EXPECT_THAT(run.output, HasSubstr("the ghost is shown"));
    EXPECT_EQ(readBytes(outside / "log.txt"), "the player's own text\n");
    EXPECT_EQ(readBytes(outside / "controls.toml"), controls);
    EXPECT_EQ(readBytes(outside / "ghost.toml"), ghost);
}

TEST(DataFolderOwnFiles, TheTemporariesAKilledWriteLeftAreGoneOnceTheGameHasStarted) {
    TempFolder folder;
    const fs::path data = folder.path() / "data";
    fs::create_directories(data / "best");
    writeBytes(data / "best" / "level01.poses.k1LLed", "sample 19.3 317.2");

    const GameRun run = runGame(data);

    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(fs::exists(data / "best" / "level01.poses.k1LLed"));
    EXPECT_THAT(readBytes(data / "korvane.log"),
                HasSubstr("removed " + (data / "best" / "level01.poses.k1LLed").string()));
}

TEST(DataFolderOwnFiles, ADataFolderThatIsItselfALinkIsUsed) {
    TempFolder folder;
    const fs::path moved = folder.path() / "moved";
    fs::create_directories(moved);
    fs::create_symlink(moved, folder.path() / "data");

    const GameRun run = runGame(folder.path() / "data");

    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("is a link")));
    EXPECT_THAT(readBytes(moved / "korvane.log"), HasSubstr("assets: "));
}

}  // namespace
}  // namespace kv::test
