// Every level is proven finishable: its kept ride (assets/rides/levelNN.ride, found by
// tools/ride_finder) is replayed headless by the game itself and must reach the finish,
// without a crash, in the state it was recorded in. A level with a level file and no ride
// fails. Re-find rides after a change to a level or to the bike (docs/ride-format.md). Each ride
// also reaches the same end with a ghost riding beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include <fmt/format.h>

#include "app/ride/best_rides.h"
#include "app/ride/pose_track.h"
#include "app/ride/ride_file.h"
#include "support/kept_win.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path assets = fs::path(KORVANE_SOURCE_DIR) / "assets";

using kv::test::ProgramRun;

ProgramRun runProgram(const std::string& program, const std::string& arguments) {
    const std::string command =
        "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + program + " " + arguments + " 2>&1";
    return kv::test::runCommand(command);
}

// `korvane --replay FILE --headless`, as a player would run it; in `data` when given.
ProgramRun replay(const fs::path& ride, const fs::path* data = nullptr) {
    return runProgram(KORVANE_BINARY, "--headless --replay " + ride.string() +
                                          (data ? " --data-dir " + data->string() : ""));
}

class LevelRide : public ::testing::TestWithParam<int> {
  protected:
    // The level's kept ride, or none when the build has no such level.
    std::optional<korvane::Ride> keptRide() {
        const int level = GetParam();
        const fs::path levelFile = assets / fmt::format("levels/level{:02}.json", level);
        if (!fs::exists(levelFile)) return std::nullopt;
        EXPECT_TRUE(fs::exists(rideFile()))
            << "level " << level << " has no ride: find one with korvane_ride_finder --levels "
            << level;
        if (!fs::exists(rideFile())) return std::nullopt;
        korvane::Ride ride = korvane::readRideFile(rideFile().string());
        EXPECT_EQ(ride.level, level) << rideFile() << " is a ride of another level";
        return ride;
    }
    fs::path rideFile() const { return assets / fmt::format("rides/level{:02}.ride", GetParam()); }

    // Finished on the last recorded frame, so no frame after the finish was needed, in the
    // recorded end state.
    static void expectTheRecordedFinish(const ProgramRun& run, const korvane::Ride& ride) {
        const std::string frames = std::to_string(ride.frames.size());
        const std::string hash = fmt::format("{:016x}", ride.endStateHash);
        EXPECT_NE(run.output.find("ride finished after " + frames + " of " + frames +
                                  " frames; end state " + hash + " (recorded " + hash + ")"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.status, 0) << run.output;
    }
};

TEST_P(LevelRide, FinishesTheLevelWithoutACrashInTheRecordedState) {
    const std::optional<korvane::Ride> ride = keptRide();
    if (!ride) GTEST_SKIP() << "no level " << GetParam() << " in this build";
    expectTheRecordedFinish(replay(rideFile()), *ride);
}

// The ghost is drawn only, so the ride ends in the same state beside it: the kept ride as the
// level's best, with the poses the game sampled along its own win of level 1 (support/kept_win.h).
TEST_P(LevelRide, FinishesInTheRecordedStateWithAGhostBesideIt) {
    const std::optional<korvane::Ride> ride = keptRide();
    if (!ride) GTEST_SKIP() << "no level " << GetParam() << " in this build";
    kv::test::temp::TempFolder folder;
    const fs::path data = folder.path() / "data";
    korvane::PoseTrack poses =
        korvane::readPoseTrackFile(korvane::BestRides(kv::test::keptWinOfLevel1()).posesFileOf(1));
    poses.rideEndStateHash = ride->endStateHash;
    const korvane::BestRides best(data);
    fs::create_directories(best.fileOf(GetParam()).parent_path());
    fs::copy_file(rideFile(), best.fileOf(GetParam()));
    korvane::writePoseTrackFile(best.posesFileOf(GetParam()), poses);

    expectTheRecordedFinish(replay(rideFile(), &data), *ride);
    EXPECT_NE(kv::test::temp::readBytes(data / "korvane.log").find("ghost: the best ride of"),
              std::string::npos)
        << "the ghost rode beside it";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRide, ::testing::Range(1, korvane::rideLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return fmt::format("level{:02}", info.param);
                         });

// The finder composes the level as the replay does, so what it keeps replays to the finish;
// and it searches from a fixed seed, so it finds the same ride again.
TEST(RideFinder, FindsTheSameRideTwiceAndTheGameReplaysIt) {
    kv::test::temp::TempFolder folder;
    std::string rides[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path out = folder.path() / std::to_string(run);
        const ProgramRun found =
            runProgram(KORVANE_RIDE_FINDER,
                       "--levels 1 --tries 8 --jobs 3 --flips false --out " + out.string());
        ASSERT_EQ(found.status, 0) << found.output;
        EXPECT_NE(found.output.find("level  1  found"), std::string::npos) << found.output;
        rides[run] = kv::test::temp::readBytes(out / "level01.ride");
    }
    EXPECT_EQ(rides[0], rides[1]);

    const fs::path file = folder.path() / "0/level01.ride";
    const korvane::Ride ride = korvane::readRideFile(file.string());
    // Only the driving keys a player at the keyboard presses.
    for (const korvane::RideFrame& frame : ride.frames)
        for (const kv::InputEvent& e : frame.events) {
            EXPECT_TRUE(e.kind == kv::InputEvent::Kind::keyDown ||
                        e.kind == kv::InputEvent::Kind::keyUp);
            EXPECT_TRUE(e.key == "Up" || e.key == "Down" || e.key == "Left" || e.key == "Right")
                << e.key;
        }
    const ProgramRun run = replay(file);
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
