// What a game killed in the middle of writing one of its own files left beside it is removed at
// the next start, and nothing else is.
#include "app/data_folder_temporaries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "support/temp_folder.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;
using temp::TempFolder;
using temp::writeBytes;
using ::testing::HasSubstr;

TEST(DataFolderTemporaries, OnlyTheTemporariesOfTheGamesOwnWritesAreRemoved) {
    TempFolder folder;
    const fs::path data = folder.path();
    fs::create_directories(data / "best");
    fs::create_directories(data / "screenshots");
    // Each name is a file of the game's own, then a dot and exactly six letters or digits. Levels
    // 01 and 30 are both covered.
    const std::vector<std::string> left = {"controls.toml.a1B2c3", "ghost.toml.ZZZZZZ",
                                           "best/level01.ride.Qw3rTy", "best/level01.poses.000000",
                                           "best/level30.time.abcdef"};
    // Near misses, each differing in one respect: the finished files themselves, endings of four
    // or seven characters, one with a dash, a level 31, and files or folders whose temporaries are
    // not the game's to remove.
    const std::vector<std::string> others = {"controls.toml",         "best/level01.ride",
                                             "best/level01.poses",    "saved-keys.db",
                                             "saved-keys.db-journal", "korvane.log",
                                             "controls.toml.a1B2",    "ghost.toml.a1B2c3d",
                                             "ghost.toml.a1-2c3",     "best/level31.ride.abcdef",
                                             "best/notes.txt.abcdef", "screenshots/shot.png.abcdef",
                                             "settings.toml.abcdef"};
    for (const std::string& name : left) writeBytes(data / name, "a write cut short");
    for (const std::string& name : others) writeBytes(data / name, "kept");
    // Only files of the game's own go: a folder or a link of such a name is the player's.
    fs::create_directory(data / "best" / "level02.ride.abcdef");
    // The ending "l1nked" has the right form, so only being a link saves it.
    fs::create_symlink(data / "korvane.log", data / "ghost.toml.l1nked");

    // The removals are logged at info level, so the level must be raised before the call or the
    // captured text would lack them.
    setLogLevel(LogLevel::info);
    ::testing::internal::CaptureStderr();
    korvane::removeStaleTemporaries(data);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The level is shared by the whole process, so it is set back to warn for the tests that run
    // after this one.
    setLogLevel(LogLevel::warn);

    for (const std::string& name : left) {
        EXPECT_FALSE(fs::exists(data / name)) << name;
        EXPECT_THAT(log, HasSubstr("removed " + (data / name).string() +
                                   ", left by a write the game did not finish"));
    }
    for (const std::string& name : others) EXPECT_TRUE(fs::exists(data / name)) << name;
    EXPECT_TRUE(fs::is_directory(data / "best" / "level02.ride.abcdef"));
    // is_symlink looks at the link itself, whereas exists would follow it to korvane.log.
    EXPECT_TRUE(fs::is_symlink(data / "ghost.toml.l1nked"));
}

TEST(DataFolderTemporaries, NothingIsRemovedThroughABestFolderThatIsALink) {
    TempFolder folder;
    const fs::path outside = folder.path() / "outside";
    fs::create_directories(outside);
    // The name would qualify for removal in a real best folder, so the file survives only if the
    // link is not followed.
    writeBytes(outside / "level01.ride.abcdef", "not the game's");
    fs::create_directories(folder.path() / "data");
    fs::create_directory_symlink(outside, folder.path() / "data" / "best");
    korvane::removeStaleTemporaries(folder.path() / "data");
    EXPECT_TRUE(fs::exists(outside / "level01.ride.abcdef"));
}

}  // namespace
}  // namespace kv::test
