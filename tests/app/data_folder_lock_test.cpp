// Two games on one data folder: the second names the folder and the first game's process and ends
// with status 2, and a game killed outright leaves no lock behind. Saved keys another program
// keeps locked, or on a disk too full for SQLite's companion files, do not stop the game: it
// starts on what it could read and says it cannot save.
#include "app/data_folder_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/sqlite/sqlite_store.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using kv::test::temp::readBytes;
using kv::test::temp::TempFolder;
using ::testing::HasSubstr;

using Finished = kv::test::ProgramRun;

enum class Run { headless, windowed };

// A windowed run here draws on the offscreen driver the tests run with.
std::string gameCommand(const fs::path& data, const std::string& arguments,
                        Run run = Run::headless) {
    return std::string(KORVANE_BINARY) + (run == Run::headless ? " --headless" : "") +
           " --data-dir " + data.string() + " --assets " + KORVANE_SOURCE_DIR +
           "/tests/fixtures/core/assets --scene Plain " + arguments;
}

Finished runGame(const fs::path& data, const std::string& arguments, Run run = Run::headless) {
    return kv::test::runCommand(gameCommand(data, arguments, run) + " 2>&1");
}

// A game that runs until it is killed, started on `data`; ready once its lock file names it.
class RunningGame {
  public:
    explicit RunningGame(const fs::path& data) {
        pid_ = ::fork();
        if (pid_ == 0) {
            const std::string command =
                "exec " + gameCommand(data, "--frames 2000000000") + " >/dev/null 2>&1";
            ::execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
            _exit(127);
        }
        const fs::path lock = data / DataFolderLock::fileName;
        const std::string id = std::to_string(pid_) + "\n";
        while (!exited() && readIfThere(lock) != id) ::usleep(1000);
    }
    ~RunningGame() { killOutright(); }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    pid_t pid() const { return pid_; }
    bool exited() {
        int raw = 0;
        return ::waitpid(pid_, &raw, WNOHANG) == pid_;
    }
    void killOutright() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        pid_ = 0;
    }

  private:
    static std::string readIfThere(const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    pid_t pid_ = 0;
};

TEST(DataFolderLock, ASecondGameOnTheFolderNamesItAndTheProcessAndEndsWithTwo) {
    TempFolder data;
    RunningGame first(data.path());
    ASSERT_FALSE(first.exited()) << "the first game ended by itself";
    const Finished second = runGame(data.path(), "--frames 1");
    EXPECT_EQ(second.status, 2) << second.output;
    EXPECT_THAT(second.output, HasSubstr("the data folder " + data.path().string() +
                                         " is in use by another game (process " +
                                         std::to_string(first.pid()) + ")"));
    EXPECT_FALSE(first.exited());

    // A windowed game is told the same, and also in a message box where there is a screen to
    // show one on (none on the offscreen driver, so nothing waits here for a click).
    const Finished windowed = runGame(data.path(), "--frames 1", Run::windowed);
    EXPECT_EQ(windowed.status, 2) << windowed.output;
    EXPECT_THAT(windowed.output, HasSubstr("is in use by another game"));

    first.killOutright();
    const Finished after = runGame(data.path(), "--frames 1");
    EXPECT_EQ(after.status, 0) << "a killed game left its lock\n" << after.output;
}

TEST(DataFolderLock, IsHeldAgainstEveryOtherOpeningEvenInTheSameProcess) {
    TempFolder data;
    const DataFolderLock first(data.path());
    EXPECT_TRUE(first.held());
    EXPECT_THROW(DataFolderLock second(data.path()), DataFolderInUse);
}

TEST(DataFolderLock, ALockFileThatCannotBeOpenedLeavesTheFolderUsable) {
    TempFolder data;
    fs::create_directory(data.path() / DataFolderLock::fileName);
    ::testing::internal::CaptureStderr();
    const DataFolderLock lock(data.path());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(lock.held());
    EXPECT_THAT(log, HasSubstr("used without its lock"));
}

// The saved keys held in SQLite's exclusive locking mode by another program for the whole run.
TEST(SavedKeysLockedAtTheStart, TheGameStartsOnWhatItReadAndSaysItCannotSave) {
    TempFolder data;
    const fs::path file = data.path() / "saved-keys.db";
    kv::SqliteStore::open(file)->setInt("TotalAmount", 5000);
    const std::string before = readBytes(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    const fs::path script = data.path() / "locked.txt";
    std::ofstream(script) << "wait-frames 3\n"
                             "expect-int TotalAmount 5000\n"
                             "expect-label SaveNotice/Strip/Text Progress cannot be saved right "
                             "now; still trying\n"
                             "set-int TotalAmount 1\n"
                             "wait-frames 3\n";
    const Finished run = runGame(data.path(), "--script " + script.string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("database is locked"));
    EXPECT_EQ(readBytes(file), before) << "the locked file was written";
    sqlite3_close(other);
    EXPECT_EQ(kv::SqliteStore::open(file)->getInt("TotalAmount"), 5000);
}

// A disk with room for the saved keys but not for SQLite's shared-memory file beside them: the game
// runs with files limited to 16 KiB, as a full disk refuses to grow them.
TEST(SavedKeysOnAFullDisk, TheGameStartsOnWhatItReadAndSaysItCannotSave) {
    TempFolder data;
    TempFolder outside;
    const fs::path file = data.path() / "saved-keys.db";
    kv::SqliteStore::open(file)->setInt("TotalAmount", 5000);
    ASSERT_LT(fs::file_size(file), 16384u);
    const std::string before = readBytes(file);
    const fs::path script = outside.path() / "full.txt";
    std::ofstream(script) << "wait-frames 3\n"
                             "expect-int TotalAmount 5000\n"
                             "expect-label SaveNotice/Strip/Text Progress cannot be saved right "
                             "now; still trying\n";
    const fs::path output = outside.path() / "output.txt";

    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit full{16384, 16384};
        ::setrlimit(RLIMIT_FSIZE, &full);
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the game
        const std::string command = "exec " +
                                    gameCommand(data.path(), "--script " + script.string()) + " >" +
                                    output.string() + " 2>&1";
        ::execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
        _exit(127);
    }
    int raw = 0;
    ASSERT_EQ(::waitpid(child, &raw, 0), child);
    const std::string said = readBytes(output);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << said;
    EXPECT_THAT(said, HasSubstr("disk I/O error"));
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(kv::SqliteStore::open(file)->getInt("TotalAmount"), 5000);
}

}  // namespace
}  // namespace korvane
