// Saved keys another program uses at the same time: two games on one file add their coins without
// writing over each other's, a change made together reads and writes while no other program can
// write, and a file locked at the start is read past its lock and opened once it is free, never
// losing what it held to the writes made meanwhile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "support/sqlite_file.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::temp::readBytes;
using test::temp::TempFolder;
using ::testing::HasSubstr;

// A child process that runs `work` once the parent writes to its pipe, and ends with its status.
class WaitingChild {
  public:
    explicit WaitingChild(const std::function<int()>& work) {
        int go[2];
        if (::pipe(go) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(go[1]);
            char byte = 0;
            const bool told = ::read(go[0], &byte, 1) == 1;
            _exit(told ? work() : 100);
        }
        ::close(go[0]);
        go_ = go[1];
    }
    ~WaitingChild() { status(); }
    WaitingChild(const WaitingChild&) = delete;
    WaitingChild& operator=(const WaitingChild&) = delete;

    void start() {
        const char byte = 1;
        EXPECT_EQ(::write(go_, &byte, 1), 1);
    }
    // What the child's work returned, or -1 when it did not end by itself.
    int status() {
        if (pid_ <= 0) return -1;
        if (go_ >= 0) ::close(go_);
        go_ = -1;
        int raw = 0;
        const bool ended = ::waitpid(pid_, &raw, 0) == pid_ && WIFEXITED(raw);
        pid_ = 0;
        status_ = ended ? WEXITSTATUS(raw) : -1;
        return status_;
    }

  private:
    pid_t pid_ = -1;
    int go_ = -1;
    int status_ = -1;
};

constexpr int additions = 300;

// As the wins of a game: a payment at once, a payment the other game's transaction held up kept
// and tried again until it lands.
int addCoins(const fs::path& file) {
    auto store = SqliteStore::open(file);
    for (int n = 0; n < additions; ++n) store->addToInt("TotalAmount", 100);
    while (store->savesPending()) store->retryPending();
    return 0;
}

TEST(SharedSavedKeys, TwoGamesAddingCoinsAtOnceLoseNone) {
    setLogLevel(LogLevel::warn);
    TempFolder folder;
    const fs::path file = folder.path() / "saved-keys.db";
    SqliteStore::open(file)->setInt("TotalAmount", 50);
    WaitingChild first([&] { return addCoins(file); });
    WaitingChild second([&] { return addCoins(file); });
    first.start();
    second.start();
    EXPECT_EQ(first.status(), 0);
    EXPECT_EQ(second.status(), 0);
    EXPECT_EQ(SqliteStore::open(file)->getInt("TotalAmount"), 50 + 2 * additions * 100);
}

// 0 when another program cannot begin a write on the file now, 1 when it can.
int triesToWrite(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return (code & 0xff) == SQLITE_BUSY ? 0 : 1;
}

TEST(SharedSavedKeys, AChangeMadeTogetherReadsAndWritesWhileNoOtherProgramCanWrite) {
    TempFolder folder;
    const fs::path file = folder.path() / "saved-keys.db";
    WaitingChild other([&] { return triesToWrite(file); });
    auto store = SqliteStore::open(file);
    store->setInt("TotalAmount", 600);
    int otherWrote = -1;
    const bool saved = store->changeTogether([&](const IntReader& read) {
        other.start();
        otherWrote = other.status();
        return std::vector<IntWrite>{{"1purchasedHero", 1},
                                     {"TotalAmount", read("TotalAmount") - 600}};
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(otherWrote, 0) << "another program could write between the read and the write";
    EXPECT_EQ(store->getInt("TotalAmount"), 0);
    EXPECT_EQ(store->getInt("1purchasedHero"), 1);
}

// Another program's connection that keeps the file to itself: in SQLite's exclusive locking mode
// the lock taken by its first write is held until it closes, and no other connection can read.
class ExclusiveHolder {
  public:
    explicit ExclusiveHolder(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        exec("PRAGMA locking_mode = EXCLUSIVE");
    }
    ~ExclusiveHolder() { release(); }
    ExclusiveHolder(const ExclusiveHolder&) = delete;
    ExclusiveHolder& operator=(const ExclusiveHolder&) = delete;

    int exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    }
    void release() {
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

TEST(SharedSavedKeys, AFileLockedAtTheStartIsReadPastItsLockAndOpenedOnceFree) {
    TempFolder folder;
    const fs::path file = folder.path() / "saved-keys.db";
    {
        auto before = SqliteStore::open(file);
        before->setInt("TotalAmount", 5000);
        before->setInt("PlayedLevel", 20);
        before->setText("Sound", "Off");
    }
    ExclusiveHolder other(file);
    ASSERT_EQ(other.exec("UPDATE saved_keys SET int_value = 6000 WHERE key = 'TotalAmount';"
                         "UPDATE saved_keys SET int_value = 25 WHERE key = 'PlayedLevel'"),
              SQLITE_OK);

    ::testing::internal::CaptureStderr();
    setLogLevel(LogLevel::warn);
    auto store = SqliteStore::open(file);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr(file.string()));
    EXPECT_THAT(log, HasSubstr("database is locked"));
    EXPECT_THAT(log, HasSubstr("the game starts with the 3 keys that could be read"));

    EXPECT_TRUE(store->savesPending());
    EXPECT_EQ(store->getInt("TotalAmount"), 5000);
    EXPECT_EQ(store->getInt("PlayedLevel"), 20);
    EXPECT_EQ(store->getText("Sound"), "Off");
    store->addToInt("TotalAmount", 300);
    store->setInt("PlayedLevel", 21);
    store->setInt("Rate1", 1);
    EXPECT_EQ(store->getInt("TotalAmount"), 5300);
    EXPECT_EQ(store->getInt("PlayedLevel"), 21);
    const std::array<IntWrite, 2> purchase{IntWrite{"1purchasedHero", 1},
                                           IntWrite{"TotalAmount", 4700}};
    EXPECT_FALSE(store->setIntsTogether(purchase));
    store->retryPending();
    EXPECT_TRUE(store->savesPending());

    other.release();
    store->retryPending();
    EXPECT_FALSE(store->savesPending());
    // The other program's balance with the coins added meanwhile, its level kept over the one
    // written on an older read, and the key the file did not hold.
    EXPECT_EQ(store->getInt("TotalAmount"), 6300);
    EXPECT_EQ(store->getInt("PlayedLevel"), 25);
    EXPECT_EQ(store->getInt("Rate1"), 1);
    EXPECT_EQ(store->getInt("1purchasedHero"), 0);
    store.reset();
    auto reopened = SqliteStore::open(file);
    EXPECT_EQ(reopened->getInt("TotalAmount"), 6300);
    EXPECT_EQ(reopened->getInt("PlayedLevel"), 25);
    EXPECT_EQ(reopened->getText("Sound"), "Off");
    EXPECT_EQ(reopened->getInt("Rate1"), 1);
}

TEST(SharedSavedKeys, AFileLockedForTheWholeRunIsLeftAsItWas) {
    setLogLevel(LogLevel::error);
    TempFolder folder;
    const fs::path file = folder.path() / "saved-keys.db";
    SqliteStore::open(file)->setInt("TotalAmount", 5000);
    const std::string before = readBytes(file);
    {
        ExclusiveHolder other(file);
        ASSERT_EQ(other.exec("BEGIN EXCLUSIVE; COMMIT"), SQLITE_OK);
        {
            auto store = SqliteStore::open(file);
            store->setInt("TotalAmount", 0);
            store->deleteKey("TotalAmount");
            store->addToInt("crashed", 1);
        }
        EXPECT_EQ(readBytes(file), before);
    }
    EXPECT_EQ(SqliteStore::open(file)->getInt("TotalAmount"), 5000);
}

}  // namespace
}  // namespace kv
