// The best of each level: kept only when a win is faster, a ride with its ghost or, won through a
// respawn, a time alone; whole after a kill mid-write; shown with the win's time on the complete
// panel of the real level scene.
#include "app/ride/best_rides.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "support/killed_child.h"
#include "support/temp_folder.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

// A ride of level `level` lasting `frames` frames of `seconds` each, a key pressed each frame
// when `bulky` (so the file is large and each frame a line of its own).
korvane::Ride rideOf(int level, int frames, float seconds, bool bulky = false) {
    korvane::Ride ride;
    ride.level = level;
    for (int k = 0; k < frames; ++k) {
        korvane::RideFrame frame{seconds, {}};
        if (bulky)
            frame.events.push_back(InputEvent::ofKey(
                k % 2 ? InputEvent::Kind::keyUp : InputEvent::Kind::keyDown, "Up"));
        ride.frames.push_back(std::move(frame));
    }
    return ride;
}

// A win with its ride, timed by it.
korvane::LevelWin winOf(korvane::Ride ride,
                        std::optional<korvane::PoseTrack> poses = std::nullopt) {
    const int level = ride.level;
    const double seconds = rideSeconds(ride);
    return korvane::LevelWin{level, seconds, std::move(ride), std::move(poses)};
}

// A win through a respawn: a time and no ride.
korvane::LevelWin respawnWinOf(int level, double seconds) {
    return korvane::LevelWin{level, seconds, std::nullopt, std::nullopt};
}

// The poses of a ride, one part at one sample.
korvane::PoseTrack posesOf(const korvane::Ride& ride) {
    return korvane::PoseTrack{ride.endStateHash, {"Body"}, {0.0}, {korvane::PartPose{}}};
}

struct Offer {
    int level;
    int frames;             // of 1/4 s
    double keptSeconds;     // the level's best afterwards
    double otherLevelBest;  // level 2's best afterwards, 0 for none
};

TEST(BestRidesTest, AWinIsKeptOnlyWhenFasterThanTheLevelsBestAndEachLevelKeepsItsOwn) {
    temp::TempFolder folder;
    korvane::BestRides best(folder.path());
    EXPECT_FALSE(best.bestSeconds(1));
    const std::vector<Offer> offers = {
        {1, 80, 20, 0},    // the first win is the best
        {1, 100, 20, 0},   // slower: the best stays
        {1, 80, 20, 0},    // as fast: the best stays
        {2, 200, 50, 50},  // another level keeps its own
        {1, 60, 15, 50},   // faster: replaced
    };
    for (const Offer& offer : offers) {
        SCOPED_TRACE(::testing::Message()
                     << "level " << offer.level << ", " << offer.frames << " frames");
        best.offerWin(winOf(rideOf(offer.level, offer.frames, 0.25f)));
        EXPECT_DOUBLE_EQ(*best.lastWinSeconds(), offer.frames * 0.25);
        EXPECT_DOUBLE_EQ(*best.bestSeconds(offer.level), offer.keptSeconds);
        // What a later run reads from the files.
        const korvane::BestRides later(folder.path());
        EXPECT_DOUBLE_EQ(*later.bestSeconds(offer.level), offer.keptSeconds);
        if (offer.otherLevelBest > 0) {
            EXPECT_DOUBLE_EQ(*later.bestSeconds(2), offer.otherLevelBest);
        }
        EXPECT_DOUBLE_EQ(rideSeconds(korvane::readRideFile(best.fileOf(offer.level).string())),
                         offer.keptSeconds);
    }
    EXPECT_EQ(best.fileOf(1), folder.path() / "best" / "level01.ride");
    EXPECT_FALSE(best.bestSeconds(3));
}

TEST(BestRidesTest, ABestFileThatIsNoRideCountsAsNoneAndTheNextWinReplacesIt) {
    temp::TempFolder folder;
    fs::create_directories(folder.path() / "best");
    temp::writeBytes(folder.path() / "best" / "level04.ride", "korvane-ride 1\nphysics 1\nlev");
    korvane::BestRides best(folder.path());
    EXPECT_FALSE(best.bestSeconds(4));
    best.offerWin(winOf(rideOf(4, 120, 0.25f)));
    EXPECT_DOUBLE_EQ(*korvane::BestRides(folder.path()).bestSeconds(4), 30);
}

// One level's wins in turn: each either a ride (`frames` of 1/4 s) or, through a respawn, a time.
struct Win {
    const char* what;
    int frames;          // 0 for a win through a respawn
    double seconds;      // of a win through a respawn
    double keptSeconds;  // the level's best afterwards
    bool ghost;          // the best is a ride with its poses
};

// A physics change makes the kept rides no longer replay, but a player's best times are still
// theirs: a best ridden with an older build's physics keeps its time, its ghost's poses and its
// place until a faster win.
TEST(BestRidesTest, ABestRiddenWithAnOlderPhysicsKeepsItsTimeUntilAFasterWin) {
    temp::TempFolder folder;
    fs::create_directories(folder.path() / "best");
    korvane::Ride older = rideOf(2, 80, 0.25f);
    older.physics = physicsVersion - 1;
    older.endStateHash = 0x1234;
    korvane::writeRideFile(folder.path() / "best" / "level02.ride", older);
    EXPECT_THROW(korvane::readRideFile((folder.path() / "best" / "level02.ride").string()),
                 korvane::RideFileError)
        << "it is no ride to replay";
    {
        korvane::BestRides best(folder.path());
        EXPECT_DOUBLE_EQ(*best.bestSeconds(2), 20);
        EXPECT_EQ(best.bestEndState(2), 0x1234u) << "its poses still name it";
        best.offerWin(winOf(rideOf(2, 100, 0.25f)));
    }
    EXPECT_DOUBLE_EQ(*korvane::BestRides(folder.path()).bestSeconds(2), 20) << "a slower win";
    korvane::BestRides(folder.path()).offerWin(winOf(rideOf(2, 60, 0.25f)));
    const korvane::BestRides after(folder.path());
    EXPECT_DOUBLE_EQ(*after.bestSeconds(2), 15);
    EXPECT_EQ(korvane::readRideFile(after.fileOf(2).string()).physics, physicsVersion);
}

TEST(BestRidesTest, AWinThroughARespawnKeepsItsTimeWithoutAGhostUntilAFasterWin) {
    temp::TempFolder folder;
    korvane::BestRides best(folder.path());
    const std::vector<Win> wins = {
        {"the first win, a ride", 80, 0, 20, true},
        {"through a respawn, slower", 0, 25, 20, true},
        {"through a respawn, as fast", 0, 20, 20, true},
        {"through a respawn, faster: the ride and its ghost go", 0, 15.25, 15.25, false},
        {"a ride slower than the time brings no ghost back", 70, 0, 15.25, false},
        {"through a respawn, faster again", 0, 14.5, 14.5, false},
        {"a ride faster than the time", 48, 0, 12, true},
    };
    for (const Win& win : wins) {
        SCOPED_TRACE(win.what);
        korvane::Ride ride = rideOf(1, win.frames, 0.25f);
        ride.endStateHash = uint64_t(win.frames);
        const double seconds = win.frames > 0 ? win.frames * 0.25 : win.seconds;
        best.offerWin(win.frames > 0 ? winOf(ride, posesOf(ride)) : respawnWinOf(1, seconds));
        EXPECT_DOUBLE_EQ(*best.lastWinSeconds(), seconds);
        EXPECT_DOUBLE_EQ(*best.bestSeconds(1), win.keptSeconds);
        // What a later run reads from the files.
        const korvane::BestRides later(folder.path());
        EXPECT_DOUBLE_EQ(*later.bestSeconds(1), win.keptSeconds);
        EXPECT_EQ(later.bestEndState(1).has_value(), win.ghost);
        EXPECT_EQ(best.bestEndState(1).has_value(), win.ghost);
        EXPECT_EQ(fs::exists(best.fileOf(1)), win.ghost);
        EXPECT_EQ(fs::exists(best.posesFileOf(1)), win.ghost);
        EXPECT_EQ(fs::exists(best.timeFileOf(1)), !win.ghost);
        if (win.ghost) {
            EXPECT_DOUBLE_EQ(rideSeconds(korvane::readRideFile(best.fileOf(1).string())),
                             win.keptSeconds);
            EXPECT_EQ(korvane::readPoseTrackFile(best.posesFileOf(1)).rideEndStateHash,
                      *later.bestEndState(1));
        }
    }
    EXPECT_EQ(best.timeFileOf(1), folder.path() / "best" / "level01.time");
}

// What the best folder holds for level 1 when a run starts: a ride of 20 s or none, and a time
// file's text or none.
struct Held {
    const char* name;
    bool ride;
    const char* timeText;  // nullptr for no time file
    double best;           // 0 for none
    bool ghost;
};

class HeldBest : public ::testing::TestWithParam<Held> {};

TEST_P(HeldBest, IsReadAsTheFasterOfTheRideAndAWholeTimeFile) {
    const Held& held = GetParam();
    temp::TempFolder folder;
    if (held.ride) korvane::BestRides(folder.path()).offerWin(winOf(rideOf(1, 80, 0.25f)));
    fs::create_directories(folder.path() / "best");
    if (held.timeText) temp::writeBytes(folder.path() / "best" / "level01.time", held.timeText);
    korvane::BestRides best(folder.path());
    if (held.best > 0) {
        EXPECT_DOUBLE_EQ(*best.bestSeconds(1), held.best);
    } else {
        EXPECT_FALSE(best.bestSeconds(1));
    }
    EXPECT_EQ(best.bestEndState(1).has_value(), held.ghost);
    // A faster win through a respawn replaces whatever was held, and reads back as itself.
    best.offerWin(respawnWinOf(1, 0.1 + 0.2));
    EXPECT_EQ(*korvane::BestRides(folder.path()).bestSeconds(1), 0.1 + 0.2);
    EXPECT_FALSE(fs::exists(best.fileOf(1)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeldBest,
    ::testing::Values(Held{"a_time", false, "[best]\nseconds = 15.5\n", 15.5, false},
                      Held{"a_whole_number_of_seconds", false, "[best]\nseconds = 16\n", 16, false},
                      // A game killed between writing a faster time and removing the older ride.
                      Held{"a_time_faster_than_the_ride", true, "[best]\nseconds = 15\n", 15,
                           false},
                      // ... or between writing a faster ride and removing the older time.
                      Held{"a_time_slower_than_the_ride", true, "[best]\nseconds = 25\n", 20, true},
                      Held{"a_time_as_fast_as_the_ride", true, "[best]\nseconds = 20\n", 20, true},
                      Held{"a_damaged_time", false, "[best\nseconds = 15\n", 0, false},
                      Held{"no_seconds", false, "[best]\n", 0, false},
                      Held{"seconds_as_text", false, "[best]\nseconds = \"fast\"\n", 0, false},
                      Held{"no_time_at_all", false, "[best]\nseconds = 0\n", 0, false},
                      Held{"a_negative_time", false, "[best]\nseconds = -3.5\n", 0, false},
                      Held{"an_endless_time", false, "[best]\nseconds = inf\n", 0, false},
                      Held{"a_damaged_time_beside_the_ride", true, "seconds", 20, true}),
    [](const ::testing::TestParamInfo<Held>& info) { return std::string(info.param.name); });

TEST(BestRidesTest, AGameKilledWhileWritingAFasterRideKeepsTheOldBestWhole) {
    temp::TempFolder folder;
    const fs::path bestFile = folder.path() / "best" / "level01.ride";
    korvane::BestRides(folder.path()).offerWin(winOf(rideOf(1, 80, 0.25f)));
    const std::string oldBest = temp::readBytes(bestFile);
    // Tens of megabytes: the kill lands while the temporary file beside the best is written.
    const korvane::Ride faster = rideOf(1, 1'000'000, 0.00001f, true);
    runInAKilledChild([&] {
        std::thread killer([&] {
            for (;;) {
                for (const auto& entry : fs::directory_iterator(bestFile.parent_path()))
                    if (entry.path().filename().string().starts_with("level01.ride."))
                        killThisProcess();
                std::this_thread::yield();
            }
        });
        korvane::BestRides(folder.path()).offerWin(winOf(faster));
        killThisProcess();  // too late: the faster ride is whole, and the check below fails
    });
    EXPECT_EQ(temp::readBytes(bestFile), oldBest);
    EXPECT_DOUBLE_EQ(*korvane::BestRides(folder.path()).bestSeconds(1), 20);
}

// The real game: level 1 won as a flow script rides it, with the best the data folder held
// before; the script's own checks of the two labels give way to the case's.
struct WinCase {
    const char* name;
    const char* earlierWin;  // a script won before in the same run, as it is; nullptr for none
    const char* script;      // under tests/scripts, without .txt
    int frames;  // of the ride kept before the win (with its poses), of 1/4 s; 0 for none
    const char* rideLabel;
    const char* bestLabel;
    double bestAfter;
    bool ghostAfter;  // the best is a ride, with its poses, rather than a time alone
};

std::string flowScript(const char* name) {
    return temp::readBytes(std::string(KORVANE_SOURCE_DIR) + "/tests/scripts/" + name + ".txt");
}

std::string winScript(const WinCase& win) {
    const std::string ride = flowScript(win.script);
    // The earlier win's keys are let go before the level starts again.
    std::string script = win.earlierWin ? flowScript(win.earlierWin) + "key-up Up\n" : "";
    size_t at = 0;
    while (at < ride.size()) {
        const size_t end = std::min(ride.find('\n', at), ride.size());
        const std::string line = ride.substr(at, end - at);
        if (!line.starts_with("expect-label GUIController.RideTime") &&
            !line.starts_with("expect-label GUIController.BestTime"))
            script += line + "\n";
        at = end + 1;
    }
    return script + "expect-label GUIController.RideTime " + win.rideLabel + "\n" +
           "expect-label GUIController.BestTime " + win.bestLabel + "\n";
}

class WonLevel : public ::testing::TestWithParam<WinCase> {};

TEST_P(WonLevel, TheCompletePanelShowsTheWinsTimeAndTheBestKeptAfterIt) {
    const WinCase& win = GetParam();
    temp::TempFolder folder;
    const fs::path data = folder.path() / "data";
    if (win.frames > 0) {
        const korvane::Ride kept = rideOf(1, win.frames, 0.25f);
        korvane::BestRides(data).offerWin(winOf(kept, posesOf(kept)));
    }
    const fs::path script = folder.path() / "win.txt";
    temp::writeBytes(script, winScript(win));
    const fs::path errors = folder.path() / "stderr.txt";
    const std::string command = std::string("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ") +
                                KORVANE_BINARY + " --headless --data-dir " + data.string() +
                                " --script " + script.string() + " 2>" + errors.string();
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << temp::readBytes(errors);
    const korvane::BestRides best(data);
    EXPECT_NEAR(*best.bestSeconds(1), win.bestAfter, 1e-3);
    EXPECT_EQ(fs::exists(best.fileOf(1)), win.ghostAfter);
    EXPECT_EQ(fs::exists(best.posesFileOf(1)), win.ghostAfter);
    EXPECT_EQ(fs::exists(best.timeFileOf(1)), !win.ghostAfter);
    EXPECT_EQ(best.bestEndState(1).has_value(), win.ghostAfter);
    if (win.frames > 0 || win.earlierWin || !win.ghostAfter) return;
    // The kept win is a whole ride: replayed, it reaches the finish in its recorded state.
    const std::string replay = std::string("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ") +
                               KORVANE_BINARY + " --headless --replay " + best.fileOf(1).string() +
                               " >/dev/null 2>" + errors.string();
    const int replayed = std::system(replay.c_str());
    EXPECT_TRUE(WIFEXITED(replayed) && WEXITSTATUS(replayed) == 0) << temp::readBytes(errors);
}

// level_win rides level 1 without a crash in 20.30 s; level_checkpoint_win crashes past its
// checkpoint and, put back there, finishes 27.08 s after the level's start.
INSTANTIATE_TEST_SUITE_P(
    KeptBefore, WonLevel,
    ::testing::Values(
        WinCase{"none", nullptr, "level_win", 0, "Time 20.30 s", "Best 20.30 s", 20.3, true},
        WinCase{"a_faster_one", nullptr, "level_win", 20, "Time 20.30 s", "Best 5.00 s", 5, true},
        WinCase{"a_slower_one", nullptr, "level_win", 400, "Time 20.30 s", "Best 20.30 s", 20.3,
                true},
        WinCase{"none_then_a_respawn", nullptr, "level_checkpoint_win", 0, "Time 27.08 s",
                "Best 27.08 s", 27.0833, false},
        WinCase{"a_faster_one_then_a_respawn", nullptr, "level_checkpoint_win", 20, "Time 27.08 s",
                "Best 5.00 s", 5, true},
        WinCase{"a_slower_one_then_a_respawn", nullptr, "level_checkpoint_win", 400, "Time 27.08 s",
                "Best 27.08 s", 27.0833, false},
        // The panel shows this win's own time, never the earlier one's.
        WinCase{"a_win_this_run_then_a_respawn", "level_win", "level_checkpoint_win", 0,
                "Time 27.08 s", "Best 20.30 s", 20.3, true}),
    [](const ::testing::TestParamInfo<WinCase>& info) { return std::string(info.param.name); });

TEST(BestRidesTest, ABestFolderThatIsALinkIsNeitherReadNorWrittenAndTheLogSaysSo) {
    temp::TempFolder folder;
    const fs::path outside = folder.path() / "outside";
    fs::create_directories(outside);
    korvane::writeRideFile(outside / "level01.ride", rideOf(1, 80, 0.25f));
    const fs::path data = folder.path() / "data";
    fs::create_directories(data);
    fs::create_directory_symlink(outside, data / "best");

    setLogLevel(LogLevel::warn);
    ::testing::internal::CaptureStderr();
    korvane::BestRides best(data);
    EXPECT_FALSE(best.bestSeconds(1));
    EXPECT_THROW(best.offerWin(winOf(rideOf(2, 40, 0.25f))), std::runtime_error);
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_THAT(log, ::testing::HasSubstr(
                         "[warning] " + (data / "best").string() +
                         ": is a link, which the game does not follow among its own files; no "
                         "best ride is read or kept until it is a folder of the data folder"));
    EXPECT_FALSE(fs::exists(outside / "level02.ride"));
    EXPECT_FALSE(fs::exists(outside / "level02.poses"));
}

TEST(BestRidesTest, ABestFileThatIsALinkIsNotReadAndAFasterWinReplacesTheLinkNotItsTarget) {
    temp::TempFolder folder;
    const fs::path outside = folder.path() / "outside.ride";
    korvane::writeRideFile(outside, rideOf(1, 80, 0.25f));
    const std::string kept = temp::readBytes(outside);
    fs::create_directories(folder.path() / "best");
    fs::create_symlink(outside, folder.path() / "best" / "level01.ride");

    setLogLevel(LogLevel::warn);
    ::testing::internal::CaptureStderr();
    korvane::BestRides best(folder.path());
    EXPECT_FALSE(best.bestSeconds(1));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, ::testing::HasSubstr((folder.path() / "best" / "level01.ride").string() +
                                          ": is a link, which the game does not follow"));

    best.offerWin(winOf(rideOf(1, 100, 0.25f)));
    EXPECT_FALSE(fs::is_symlink(folder.path() / "best" / "level01.ride"));
    EXPECT_DOUBLE_EQ(*korvane::BestRides(folder.path()).bestSeconds(1), 25);
    EXPECT_EQ(temp::readBytes(outside), kept);
}

}  // namespace
}  // namespace kv::test
