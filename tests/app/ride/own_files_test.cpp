// The game's own small files in the data folder (the ghost switch, a best time): a bad one is
// named with its field, the value found and what was expected, the game goes on without it, and
// the file is left as the player had it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/ride/best_time_file.h"
#include "app/ride/ghost_setting_file.h"
#include "platform/core/log.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::temp::readBytes;
using test::temp::TempFolder;
using test::temp::writeBytes;
using ::testing::HasSubstr;

struct BadFile {
    std::string name;
    std::string fileName;
    std::string bytes;
    std::string mentions;  // what the warning says after the file's name
    std::function<void(const fs::path& folder)> read;  // checks what the game goes on with
};
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

void ghostIsShown(const fs::path& folder) {
    EXPECT_TRUE(korvane::GhostSettingFile(folder).shown());
}
void noBestTime(const fs::path& folder) {
    EXPECT_EQ(korvane::readBestTimeFile(folder / "level02.time"), std::nullopt);
}

class OwnFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(OwnFiles, ABadFileIsNamedWithFieldValueAndExpectationAndKept) {
    const BadFile& bad = GetParam();
    TempFolder folder;
    const fs::path file = folder.path() / bad.fileName;
    writeBytes(file, bad.bytes);

    setLogLevel(LogLevel::warn);
    ::testing::internal::CaptureStderr();
    bad.read(folder.path());
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_THAT(log, HasSubstr("[warning] " + file.string() + bad.mentions));
    EXPECT_EQ(readBytes(file), bad.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    App, OwnFiles,
    ::testing::Values(
        BadFile{"GhostSwitchText", "ghost.toml", "[ghost]\nshown = \"yes\"\n",
                ": ghost.shown is 'yes', expected true or false; the ghost is shown", ghostIsShown},
        BadFile{"GhostSwitchNumber", "ghost.toml", "[ghost]\nshown = 1\n",
                ": ghost.shown is 1, expected true or false", ghostIsShown},
        BadFile{"GhostSwitchMissing", "ghost.toml", "[ghost]\n",
                ": ghost.shown is missing, expected true or false", ghostIsShown},
        BadFile{"GhostSwitchBroken", "ghost.toml", "[ghost\nshown = true\n",
                ":1: Error while parsing table header", ghostIsShown},
        BadFile{"BestTimeBelowZero", "level02.time", "[best]\nseconds = -3.5\n",
                ": best.seconds is -3.5, expected a number of seconds above 0", noBestTime},
        BadFile{"BestTimeText", "level02.time", "[best]\nseconds = \"fast\"\n",
                ": best.seconds is 'fast', expected a number of seconds above 0", noBestTime}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

}  // namespace
}  // namespace kv
