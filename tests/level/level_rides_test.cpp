// Every level is proven finishable: its kept ride (assets/rides/levelNN.ride, found by
// tools/ride_finder) is replayed headless by the game itself and must reach the finish,
// without a crash, in the state it was recorded in. A level with a level file and no ride
// fails. Re-find rides after a change to a level or to the bike (docs/ride-format.md).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include <fmt/format.h>

#include "app/ride_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path assets = fs::path(KORVANE_SOURCE_DIR) / "assets";

struct Replay {
    int status = -1;
    std::string out;
};

// `korvane --replay FILE --headless`, as a player would run it.
Replay replay(const fs::path& ride) {
    const std::string command = std::string("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ") +
                                KORVANE_BINARY + " --headless --replay " + ride.string() + " 2>&1";
    Replay run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class LevelRide : public ::testing::TestWithParam<int> {};

TEST_P(LevelRide, FinishesTheLevelWithoutACrashInTheRecordedState) {
    const int level = GetParam();
    const fs::path levelFile = assets / fmt::format("levels/level{:02}.json", level);
    const fs::path rideFile = assets / fmt::format("rides/level{:02}.ride", level);
    if (!fs::exists(levelFile)) GTEST_SKIP() << "no level " << level << " in this build";
    ASSERT_TRUE(fs::exists(rideFile))
        << "level " << level << " has no ride: find one with korvane_ride_finder --levels "
        << level;

    const kv::Ride ride = kv::readRideFile(rideFile.string());
    EXPECT_EQ(ride.level, level) << rideFile << " is a ride of another level";
    const Replay run = replay(rideFile);
    const std::string frames = std::to_string(ride.frames.size());
    const std::string hash = fmt::format("{:016x}", ride.endStateHash);
    // Finished on the last recorded frame, so no frame after the finish was needed, in the
    // recorded end state.
    EXPECT_NE(run.out.find("ride finished after " + frames + " of " + frames +
                           " frames; end state " + hash + " (recorded " + hash + ")"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.status, 0) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRide, ::testing::Range(1, kv::rideLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return fmt::format("level{:02}", info.param);
                         });

}  // namespace
