// The game as a process: the command line, scene errors and automation scripts
// end in the right exit status with a clear message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "support/program_run.h"

namespace kv {
namespace {

// stdout and stderr together
using ProcessResult = test::ProgramRun;

// Gives each test a data folder of its own, so a run starts with no saved keys, log or controls
// file unless the test put one there. Runs within one test share the folder, which is how a later
// run sees what an earlier one left.
class GameProcess : public ::testing::Test {
  protected:
    // The process id keeps test programs running at the same time apart, and the test's name keeps
    // the tests within one program apart.
    GameProcess()
        : data_(std::filesystem::temp_directory_path() /
                ("korvane-app-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(data_);
    }
    ~GameProcess() override { std::filesystem::remove_all(data_); }

    // Puts a file in the data folder and returns its full path, ready to go on a command line. The
    // stream is a temporary, so the text is flushed and the file closed before the path is
    // returned and a game process can open it.
    std::string write(const std::string& name, const std::string& text) {
        const auto path = (data_ / name).string();
        std::ofstream(path) << text;
        return path;
    }

    // Headless unless `mode` says "--windowed" (SDL's off-screen driver in the tests).
    ProcessResult run(const std::string& arguments, const std::string& mode = "--headless",
                      const std::string& program = KORVANE_BINARY) {
        // The arguments go in unquoted, so a space separates two of them. The redirection comes
        // last and folds stderr into the output, where the tests look for error messages.
        const std::string command = program + " " + mode + " --data-dir " + data_.string() +
                                    " --assets " + KORVANE_SOURCE_DIR +
                                    "/tests/fixtures/core/assets " + arguments + " 2>&1";
        return test::runCommand(command);
    }

    std::filesystem::path data_;
};

TEST_F(GameProcess, RunsAFixedNumberOfFramesAndKeepsItsFilesInTheDataFolder) {
    const ProcessResult r = run("--scene Plain --frames 600");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(data_ / "saved-keys.db"));
    EXPECT_TRUE(std::filesystem::exists(data_ / "korvane.log"));
}

// The log grows by each run's lines; past its bound it starts again, the last one kept beside it,
// so the data folder stays small whatever the number of runs.
TEST_F(GameProcess, ALogPastItsBoundStartsAgainWithTheLastOneKeptBesideIt) {
    // One byte past the bound is enough to make the next run start a new log.
    const std::string old(maxLogBytes + 1, 'x');
    write("korvane.log", old);
    const ProcessResult r = run("--scene Plain --frames 2");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(std::filesystem::file_size(data_ / "korvane.log.1"), old.size());
    EXPECT_LT(std::filesystem::file_size(data_ / "korvane.log"), 64 * 1024);
    EXPECT_GT(std::filesystem::file_size(data_ / "korvane.log"), 0u) << "this run's lines";

    // Under the bound, a run appends to it.
    const auto before = std::filesystem::file_size(data_ / "korvane.log");
    EXPECT_EQ(run("--scene Plain --frames 2").status, 0);
    EXPECT_GT(std::filesystem::file_size(data_ / "korvane.log"), before);
    // The kept log still has the first size, so the second run did not push the newer log over it.
    EXPECT_EQ(std::filesystem::file_size(data_ / "korvane.log.1"), old.size());
}

// A false expectation ends the game with 1, unlike a script that cannot be read, which ends with 2
// in the bad input test below.
TEST_F(GameProcess, AScriptThatHoldsEndsWithZeroAndAFalseExpectationWithOne) {
    const ProcessResult good =
        run("--scene Plain --script " +
            write("good.txt", "set-int TotalAmount 300\nwait 0.5\nexpect-int TotalAmount 300\n"));
    EXPECT_EQ(good.status, 0) << good.output;

    const ProcessResult bad =
        run("--scene Plain --script " + write("bad.txt", "wait 0.1\nexpect-active Walls/Left\n"));
    EXPECT_EQ(bad.status, 1) << bad.output;
    EXPECT_NE(bad.output.find("bad.txt:2: expect-active Walls/Left"), std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find("expected active, actual inactive"), std::string::npos) << bad.output;
}

TEST_F(GameProcess, TheStartUpReportNamesEachStepUpToTheFirstFrameOnTheScreen) {
    struct Case {
        const char* mode;
        std::vector<const char*> steps;
    };
    // The lists hold only the steps that are checked, in order; a report may have others between
    // them. The windowed list, for example, leaves out "engine".
    const Case cases[] = {
        {"--headless",
         {"main", "command line and config", "saved keys open", "audio and desktop services",
          "engine", "first scene built", "first frame run"}},
        {"--windowed",
         {"main", "saved keys open", "SDL video and gamepads", "window open", "GL context",
          "renderer made", "audio and desktop services", "first scene built", "first frame drawn",
          "first frame run", "first frame on the screen"}},
    };
    for (const Case& c : cases) {
        const ProcessResult r = run("--scene Plain --frames 3 --startup-report", c.mode);
        EXPECT_EQ(r.status, 0) << c.mode << "\n" << r.output;
        std::size_t at = 0;
        for (const char* step : c.steps) {
            // Each search starts where the last step was found, so a step reported too early
            // counts as missing. The two spaces before and the one after keep a name from matching
            // inside a longer one. Once a step is missing, the position is npos and the later
            // steps fail too.
            at = r.output.find(std::string("  ") + step + " ", at);
            EXPECT_NE(at, std::string::npos)
                << c.mode << ": " << step << " missing or out of order\n"
                << r.output;
        }
        // The report's last part must appear once although three frames run, so a second search
        // from just past the first match has to find nothing.
        const std::size_t end = r.output.find("start-up main at");
        EXPECT_NE(end, std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("start-up main at", end + 1), std::string::npos)
            << "one report in a run\n"
            << r.output;
    }
}

// Two processes share nothing but the data folder, so the second can read Off only from what the
// first stored there. The first run is an ASSERT because the second proves nothing without it.
TEST_F(GameProcess, TheSavedKeysOutliveTheProcess) {
    ASSERT_EQ(run("--scene Plain --script " + write("a.txt", "set-text Sound Off\n")).status, 0);
    const ProcessResult second =
        run("--scene Plain --script " + write("b.txt", "expect-text Sound Off\n"));
    EXPECT_EQ(second.status, 0) << second.output;
}

// No option names this file: the game finds controls.toml in its data folder by itself. A bad
// entry there is reported and the run still ends with 0, while a bad file given with --config ends
// it with 2.
TEST_F(GameProcess, APlayersBadControlsFileIsNamedAndTheGameStartsWithTheDefaults) {
    const std::string bad = "[controls]\nsteer = [\"Q\"]\n";
    const std::string file = write("controls.toml", bad);
    const ProcessResult r = run("--scene Plain --frames 1");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(file + ":2: controls.steer: unknown key"), std::string::npos)
        << r.output;
    // The player's file is read back byte for byte, so starting with the defaults must not write
    // them over it.
    std::ifstream kept(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bad);
}

// An installed game whose own files are gone starts on the ones the command line names; what it
// is not told it looks for, and says where it looked.
TEST_F(GameProcess, AGameThatCannotFindItsOwnFilesStartsOnTheOnesItIsGiven) {
    // The leading space separates this from the frame count it is appended to.
    const std::string config =
        std::string(" --config ") + KORVANE_SOURCE_DIR + "/config/korvane.toml";
    // The helper passes --assets to both runs, so --config is the only difference between them.
    const ProcessResult given =
        run("--scene Plain --frames 3" + config, "--headless", KORVANE_WITHOUT_SOURCE_TREE);
    EXPECT_EQ(given.status, 0) << given.output;

    const ProcessResult noConfig =
        run("--scene Plain --frames 3", "--headless", KORVANE_WITHOUT_SOURCE_TREE);
    EXPECT_EQ(noConfig.status, 1) << noConfig.output;
    EXPECT_NE(noConfig.output.find("the game's assets are in neither"), std::string::npos)
        << noConfig.output;
}

// Status 2 is for a command line, config or script that cannot be accepted; status 1 is for a
// scene that turns out not to exist.
TEST_F(GameProcess, BadInputIsReportedWithWhereAndWhat) {
    struct Case {
        std::string arguments;
        int status;
        std::string mentions;
    };
    // The files are written while the table is built, so they are all there before the first run.
    // /dev/zero never ends, so those cases finish only if reading stops at the limit of 1048576
    // bytes, which is 1 MiB. List entries count from zero: in the brake case "Down" is entry 0 and
    // passes, and "Brake" is entry 1.
    const Case cases[] = {
        {"--scene Nowhere", 1, "no scene named \"Nowhere\""},
        {"--bogus", 2, "--bogus"},
        {"--scene Plain --script " + write("broken.txt", "wait 1\nfly away\n"), 2,
         "broken.txt:2: unknown command"},
        {"--config " + write("bad.toml", "[window]\nwidth = \"wide\"\n"), 2, "window.width"},
        {"--config /dev/zero", 2, "/dev/zero: larger than 1048576 bytes"},
        {"--config " + write("keys.toml", "[controls]\nbrake = [\"Down\", \"Brake\"]\n"), 2,
         "keys.toml:2: controls.brake[1]: \"Brake\": unknown key name"},
        {"--scene Plain --script /dev/zero", 2,
         "/dev/zero: larger than 1048576 bytes (the limit for a script)"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.arguments << "\n" << r.output;
    }
}

}  // namespace
}  // namespace kv
