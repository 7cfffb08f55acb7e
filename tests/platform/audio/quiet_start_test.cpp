// A window opened with no sound card to play on says so in one line of the game's own: the sound
// libraries' complaints (ALSA's "cannot find card", OpenAL Soft's "Could not open playback
// device") stay out of the player's terminal. On a machine with a sound card the device opens and
// there is nothing to complain about either.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(QuietStart, WithNoSoundDeviceEveryLineIsTheGamesOwn) {
    kv::test::temp::TempFolder data;
    // The tests' own null device is left out so the real back end is tried.
    const std::string command =
        "env -u ALSOFT_DRIVERS ALSOFT_DRIVERS=alsa SDL_VIDEODRIVER=offscreen " +
        std::string(KORVANE_BINARY) + " --data-dir " + data.path().string() + " --frames 2 2>&1";
    const auto [status, output] = kv::test::runCommand(command);
    ASSERT_EQ(status, 0) << output;

    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_THAT(line, StartsWith("[")) << "a line that is not the game's own:\n" << output;
    EXPECT_THAT(output, HasSubstr("audio: "));
}

}  // namespace
