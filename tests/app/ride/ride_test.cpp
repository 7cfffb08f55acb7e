// Rides recorded and replayed by the game itself on the real level: a replay ends
// in the recorded state, bit for bit, twice, in a window as headless, whatever the
// frame rate it was recorded at; its exit status says whether the finish was reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include <fmt/format.h>

#include "app/ride/ride_file.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

// Ends in a slash, so a file name is appended to it as it stands.
const std::string fixtures = std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/ride/";

// One finished run of the game. A test compares these copies after later runs have overwritten the
// file that stderr went to.
struct GameRun {
    int status = -1;
    std::string out;     // stdout: the replay's report
    std::string errors;  // stderr
};

// Picks both the way the game is shown and its config file. The two offscreen values use SDL's
// offscreen video driver and differ only in the config; headlessWithAdverts differs from headless
// only in the config too.
enum class Window { headless, offscreen, largeOffscreen, headlessWithAdverts };

// Decides two things in game() that have to agree: a windowed run gets the SDL_VIDEODRIVER setting
// and no --headless, the others get --headless and no such setting.
bool windowed(Window window) {
    return window == Window::offscreen || window == Window::largeOffscreen;
}

// The tests' rides have no adverts but where one is wanted: the game's own config shows them.
std::string configOf(Window window) {
    if (window == Window::headlessWithAdverts)
        return std::string(KORVANE_SOURCE_DIR) + "/config/korvane.toml";
    return fixtures + (window == Window::largeOffscreen ? "large_window.toml" : "no_adverts.toml");
}

// Runs the game's binary as a separate process, so a test sees only its exit status, its two
// output streams and the files it leaves. GoogleTest builds a new fixture for each test, so no
// ride or data folder passes from one test to the next.
class Rides : public ::testing::Test {
  protected:
    // Builds one shell line: the environment settings first, then the binary, the options and
    // stderr sent to a file. That keeps the report on stdout apart from the error text, so each
    // can be checked alone.
    GameRun game(const std::string& arguments, Window window = Window::headless) {
        const fs::path errors = folder_.path() / "stderr.txt";
        const std::string command = std::string("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ") +
                                    (windowed(window) ? "SDL_VIDEODRIVER=offscreen " : "") +
                                    KORVANE_BINARY + (windowed(window) ? "" : " --headless") +
                                    " --config " + configOf(window) + " " + arguments + " 2>" +
                                    errors.string();
        // The error file is read once the command has ended and before the next run, which
        // truncates the same stderr.txt.
        const ProgramRun finished = runCommand(command);
        return {finished.status, finished.output, temp::readBytes(errors)};
    }

    // Rides the script on level 1 from the level scene, recording into a file of that name.
    fs::path record(const std::string& name, const std::string& script,
                    const std::string& options = "", Window window = Window::headless) {
        // Named after the ride, so two recordings in one test start from separate saved data.
        const fs::path data = folder_.path() / ("data-" + name);
        const fs::path ride = folder_.path() / name;
        // Runs first and on the same data folder, so that what it saves is there when the
        // recording run starts at scene Main. It is headless even when the recording is to be made
        // in a window.
        const GameRun keys =
            game("--data-dir " + data.string() + " --script " + fixtures + "level_1.txt");
        // EXPECT and not ASSERT, as a fatal assertion can't be used in a function that returns a
        // value. After a failed run the path is still returned, and the caller's read of it meets
        // the failure next.
        EXPECT_EQ(keys.status, 0) << keys.errors;
        const GameRun run =
            game("--data-dir " + data.string() + " --scene Main --script " + fixtures + script +
                     " --record " + ride.string() + " " + options,
                 window);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(fs::exists(ride)) << run.errors;
        return ride;
    }

    // Passes no data folder, script or frame duration: the ride file is the one input named. The
    // tests below expect status 0 for a finish, 1 for a ride that ends without it or in another
    // state, and 2 for a file that can't be read.
    GameRun replay(const fs::path& ride, Window window = Window::headless) {
        return game("--replay " + ride.string(), window);
    }

    fs::path write(const std::string& name, const std::string& text) {
        const fs::path file = folder_.path() / name;
        temp::writeBytes(file, text);
        return file;
    }

    temp::TempFolder folder_;
};

// The end state the replay reached and the one the file recorded.
struct Report {
    std::string reached;
    std::string recorded;
};

// Gives two empty strings when stdout has no such line. Two empty strings are equal, so a test
// that compares reached with recorded must also check that one of them isn't empty.
Report reportOf(const GameRun& run) {
    static const std::regex line("end state ([0-9a-f]{16}) \\(recorded ([0-9a-f]{16})\\)");
    std::smatch m;
    if (!std::regex_search(run.out, m, line)) return {};
    return {m[1], m[2]};
}

TEST_F(Rides, AReplayEndsInTheRecordedStateTwiceAndInWindowsOfAnySizeAsHeadless) {
    const fs::path ride = record("lean-back.ride", "throttle_then_lean_back.txt");
    const korvane::Ride recorded = korvane::readRideFile(ride.string());
    // About 4 s at 60 frames a second is 240 frames; the limit of 200 leaves room for a slightly
    // shorter ride.
    ASSERT_GT(recorded.frames.size(), 200u) << "about 4 s at 60 frames a second";
    // Looks at the first event of each frame, so a touch that came second in its frame would not
    // be counted.
    const auto touches = std::count_if(recorded.frames.begin(), recorded.frames.end(), [](auto& f) {
        return !f.events.empty() && f.events.front().kind == InputEvent::Kind::touchDown;
    });
    EXPECT_EQ(touches, 1) << "the throttle is held by a touch";

    const GameRun first = replay(ride);
    const GameRun second = replay(ride);
    const GameRun windowed = replay(ride, Window::offscreen);
    // The throttle is pressed by a touch: in a larger window it lands on the same button.
    const GameRun large = replay(ride, Window::largeOffscreen);
    // Padded to 16 digits like the report's own: a hash of 0xab has to read 00000000000000ab to
    // compare equal.
    const std::string hash = fmt::format("{:016x}", recorded.endStateHash);
    for (const GameRun* run : {&first, &second, &windowed, &large}) {
        EXPECT_EQ(reportOf(*run).reached, hash) << run->out << run->errors;
        EXPECT_EQ(reportOf(*run).recorded, hash) << run->out;
        EXPECT_EQ(run->status, 1) << "the ride ends without the finish\n" << run->errors;
    }
    // Compares the whole of stdout, not just the hashes, so the report must print nothing that
    // varies with the run or the window, such as a time taken or a size.
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.out, windowed.out);
    EXPECT_EQ(first.out, large.out);
}

TEST_F(Rides, ARideRecordedAtAnotherFrameRateReplaysToItsOwnState) {
    // Frames of 0.025 s are 40 a second.
    const fs::path slow =
        record("slow.ride", "throttle_then_lean_back.txt", "--frame-seconds 0.025");
    const fs::path windowed =
        record("windowed.ride", "throttle_then_lean_back.txt", "", Window::offscreen);
    const korvane::Ride slowRide = korvane::readRideFile(slow.string());
    // Compared without a tolerance: a duration that lost its last bit on the way through the file
    // would already change the replay.
    EXPECT_EQ(slowRide.frames.front().seconds, 0.025f);
    for (const fs::path& ride : {slow, windowed}) {
        SCOPED_TRACE(ride.filename().string());
        const GameRun run = replay(ride);
        const Report report = reportOf(run);
        // Needed before the comparison below, which would also hold between two empty strings.
        EXPECT_FALSE(report.reached.empty()) << run.out << run.errors;
        EXPECT_EQ(report.reached, report.recorded) << run.errors;
    }
    // Shows that the end state does depend on the frame durations; if it didn't, the matches above
    // would prove little.
    EXPECT_NE(reportOf(replay(slow)).reached, reportOf(replay(windowed)).reached)
        << "frames of other durations ride differently";
}

TEST_F(Rides, TheRideAfterARestartFromThePauseIsKeptAndReplaysToItsState) {
    const fs::path ride = record("restart.ride", "restart_from_pause.txt");
    const korvane::Ride kept = korvane::readRideFile(ride.string());
    EXPECT_LT(kept.frames.size(), 100u) << "the second of a second and a half ride";
    EXPECT_EQ(kept.timeScale, 0.0005f) << "begun at the pause's crawl";
    // Fatal, because front() of an empty event list is undefined.
    ASSERT_FALSE(kept.frames.front().events.empty());
    // The key went down before the kept ride began, so its first frame must say that it's held;
    // with no such event the replay would start without throttle.
    EXPECT_EQ(kept.frames.front().events.front(),
              InputEvent::ofKey(InputEvent::Kind::keyHeld, "up"))
        << "the throttle key held through the restart";
    const GameRun run = replay(ride);
    EXPECT_EQ(reportOf(run).reached, fmt::format("{:016x}", kept.endStateHash))
        << run.out << run.errors;
}

// Adverts come and go by the clock, outside the ride: the video the pause put up held the
// game for its frames, and the taps on it reached only the video. The replay holds the same
// frames, and shows no advert of its own, even with the adverts on.
TEST_F(Rides, ARideWhosePauseShowedAnAdvertReplaysToItsState) {
    const fs::path ride =
        record("advert.ride", "pause_with_advert.txt", "", Window::headlessWithAdverts);
    const korvane::Ride recorded = korvane::readRideFile(ride.string());
    const auto held = std::count_if(recorded.frames.begin(), recorded.frames.end(),
                                    [](const korvane::RideFrame& f) { return f.held; });
    EXPECT_GE(held, 30) << "the frames under the video";
    const std::string hash = fmt::format("{:016x}", recorded.endStateHash);
    // The second pass replays with the game's own config, the one the ride was recorded with.
    for (const Window window : {Window::headless, Window::headlessWithAdverts}) {
        const GameRun run = replay(ride, window);
        EXPECT_EQ(reportOf(run).reached, hash) << run.out << run.errors;
    }
}

TEST_F(Rides, AReplayThatReachesTheFinishEndsWithZero) {
    const fs::path ride = record("finish.ride", "level01_finish.txt");
    const GameRun run = replay(ride);
    EXPECT_EQ(run.status, 0) << run.out << run.errors;
    EXPECT_NE(run.out.find("ride finished after"), std::string::npos) << run.out;
}

// Replays a ride file stored with the fixtures instead of recording one, so a change in how the
// game rides shows here even when new recordings still replay correctly.
TEST_F(Rides, TheKeptRideOfLevelOneStillFinishesIt) {
    // Re-record it with tests/fixtures/ride/level01_finish.txt when the game rides differently
    // (docs/ride-format.md).
    const GameRun run = replay(fixtures + "level01.ride");
    EXPECT_EQ(run.status, 0) << run.out << run.errors;
}

TEST_F(Rides, AnInputChangedInTheFileIsCaughtAsARideNotReproduced) {
    const fs::path ride = record("lean-back.ride", "throttle_then_lean_back.txt");
    std::string text = temp::readBytes(ride);
    const size_t lean = text.find("key-down Left");
    // Fatal, because replace() at npos would throw.
    ASSERT_NE(lean, std::string::npos) << text;
    // 13 is the length of "key-down Left". The recorded end state further on is left as it was, so
    // the changed ride can't match it.
    text.replace(lean, 13, "key-down Right");
    const GameRun run = replay(write("changed.ride", text));
    // Status 1 also stands for a ride without a finish, so the error text has to tell the two
    // apart.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("the replay did not end in the recorded state"), std::string::npos)
        << run.errors;
}

TEST_F(Rides, ABadRideFileEndsWithTwoAndSaysWhy) {
    // The version is one above the current one, whatever that is, so the header stays wrong when
    // physicsVersion is raised. It stands on the second line, hence the ":2:" expected below.
    const std::string header = "korvane-ride 1\nphysics " + std::to_string(physicsVersion + 1) +
                               "\nlevel 1\nhero 0\nbike 0\ntime-scale 1\nframes 1\nframe 0.02\nend "
                               "0000000000000000\n";
    const fs::path other = write("other-physics.ride", header);
    const GameRun run = replay(other);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find(other.string() + ":2: physics: got version " +
                              std::to_string(physicsVersion + 1) + ", expected " +
                              std::to_string(physicsVersion)),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.out, "") << "nothing is replayed";

    const GameRun missing = replay(folder_.path() / "missing.ride");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.errors.find("missing.ride: cannot read the ride file"), std::string::npos)
        << missing.errors;
}

}  // namespace
}  // namespace kv::test
