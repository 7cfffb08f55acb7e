/*
 * Checks the stores of saved keys, first by a contract that MemoryStore and SqliteStore both meet,
 * then by what SqliteStore leaves on disk. Tests on disk write through a store, close it by reset
 * or by leaving its block, and open the same path again, because an open store also answers from
 * writes it has not saved yet. Other connections, opened by runSql and HeldLock, play another
 * program that changes or locks the file. Files that are not the store's own come from a list of
 * makers, each run through the same two tests. A LogCapture starts before the call that logs and
 * is finished before its text is checked.
 */
#include "platform/core/log.h"
#include "platform/store/memory_store.h"
#include "platform/store/player_child.h"
#include "platform/store/sqlite/sqlite_handles.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "support/sqlite_file.h"

#include "support/killed_child.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <regex>
#include <vector>

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::HeldLock;
using test::runSql;
using test::temp::readBytes;
using test::temp::TempFolder;
using test::temp::writeBytes;
using ::testing::HasSubstr;
using ::testing::Not;

// Collects what the log writes to stderr while it is alive.
class LogCapture {
  public:
    // GoogleTest allows one stderr capture at a time, so a second LogCapture may be made only
    // after finish() on the first.
    LogCapture() {
        setLogLevel(LogLevel::warn);
        ::testing::internal::CaptureStderr();
    }
    // There is no destructor to end the capture, so every user calls this once, even when the text
    // is not wanted.
    std::string finish() { return ::testing::internal::GetCapturedStderr(); }
};

// Files in `folder` whose names start with `prefix`, sorted.
std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // rfind with position 0 can match only at the start, so this tests for a prefix without
        // searching the rest of the name.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    // A directory is listed in no particular order; sorting makes the result the same from run to
    // run.
    std::sort(found.begin(), found.end());
    return found;
}

// ---- What every store must do -------------------------------------------------------------

struct StoreMaker {
    // Becomes the end of the test's name, so it has to be unique in the list and made of letters,
    // digits or underscores.
    std::string name;
    // The folder belongs to one test. The memory store ignores it.
    std::function<std::unique_ptr<KeyStore>(const fs::path& folder)> make;
};
// Lets GoogleTest show the name for a parameter; by default it would print the bytes of the
// struct.
void PrintTo(const StoreMaker& maker, std::ostream* out) {
    *out << maker.name;
}

class StoreContract : public ::testing::TestWithParam<StoreMaker> {
  protected:
    // Declared before store_, so the folder exists when the store is made and is destroyed after
    // the store has closed.
    TempFolder folder_;
    std::unique_ptr<KeyStore> store_ = GetParam().make(folder_.path());
};

TEST_P(StoreContract, AbsentKeyReadsZeroAndEmptyText) {
    EXPECT_EQ(store_->getInt("TotalAmount"), 0);
    EXPECT_EQ(store_->getText("Sound"), "");
}

TEST_P(StoreContract, ReadsBackEveryIntegerAtOnce) {
    // The ends of the int range are included, so a store that narrows the value or handles its
    // sign wrongly fails.
    for (const int value : {0, 1, -1, 100, INT_MAX, INT_MIN}) {
        store_->setInt("TotalAmount", value);
        EXPECT_EQ(store_->getInt("TotalAmount"), value);
    }
}

TEST_P(StoreContract, ReadsBackEveryTextAtOnce) {
    // The fourth value would end a quoted SQL string if it were pasted into a statement. The fifth
    // is given its length, 3 + 1 + 6 = 10, because a plain literal would stop at the nul after
    // three characters.
    const std::vector<std::string> values{"On",
                                          "",
                                          "Ünïcødé ✓ 車",
                                          "it's \"quoted\"'); DROP TABLE saved_keys; --",
                                          std::string("nul\0inside", 10),
                                          std::string(100000, 'x')};
    for (const auto& value : values) {
        store_->setText("Sound", value);
        EXPECT_EQ(store_->getText("Sound"), value);
    }
}

TEST_P(StoreContract, EmptyViewIsStoredAsEmptyText) {
    // A default string_view has a null data pointer, which SQLite would bind as NULL and not as
    // empty text, so the store has to treat this case apart.
    store_->setText("Sound", std::string_view());
    // A second write shows that the store still works after the empty view.
    store_->setInt("Other", 5);
    EXPECT_EQ(store_->getText("Sound"), "");
    EXPECT_EQ(store_->getInt("Sound"), 0);
    EXPECT_EQ(store_->getInt("Other"), 5);
}

// A key holds one value of one kind: after a text is written the integer reads 0, and after an
// integer is written the text reads empty, as for an absent key.
TEST_P(StoreContract, WriteOfEitherKindReplacesTheOther) {
    store_->setInt("crashed", 3);
    store_->setText("crashed", "three");
    EXPECT_EQ(store_->getInt("crashed"), 0);
    EXPECT_EQ(store_->getText("crashed"), "three");

    store_->setInt("crashed", 4);
    EXPECT_EQ(store_->getInt("crashed"), 4);
    EXPECT_EQ(store_->getText("crashed"), "");
}

TEST_P(StoreContract, KeysAreCaseSensitiveAndIndependent) {
    const std::vector<std::pair<std::string, int>> keys{
        {"Sound", 1},      {"sound", 2}, {"SOUND", 3}, {"2purchasedBike", 4},
        {"with space", 5}, {"", 6},      {"ключ", 7}};
    // All seven are written before any is read, so two keys taken as the same would show the later
    // value: if case were ignored, "Sound" would read 3. The empty key counts like any other.
    for (const auto& [key, value] : keys) store_->setInt(key, value);
    for (const auto& [key, value] : keys) EXPECT_EQ(store_->getInt(key), value) << key;
}

TEST_P(StoreContract, DeletedKeyReadsLikeOneNeverWritten) {
    store_->setInt("crashed", 2);
    store_->setText("Sound", "Off");
    store_->setInt("TotalAmount", 50);
    store_->deleteKey("crashed");
    store_->deleteKey("Sound");
    EXPECT_EQ(store_->getInt("crashed"), 0);
    EXPECT_EQ(store_->getText("Sound"), "");
    EXPECT_EQ(store_->getInt("TotalAmount"), 50);

    // Deleting leaves no mark behind that would stop the key from being written again.
    store_->setInt("crashed", 1);
    EXPECT_EQ(store_->getInt("crashed"), 1);
}

TEST_P(StoreContract, DeletingAnAbsentKeyDoesNothing) {
    store_->setInt("TotalAmount", 50);
    store_->deleteKey("Respawn");
    // Differs from the stored key in case alone, so the check below fails if deleting ignores
    // case.
    store_->deleteKey("totalamount");
    EXPECT_EQ(store_->getInt("Respawn"), 0);
    EXPECT_EQ(store_->getInt("TotalAmount"), 50);
}

// Another KeyStore takes on the whole contract by adding a StoreMaker here. The last argument
// names the runs, as in StoreContract.DeletingAnAbsentKeyDoesNothing/Sqlite.
INSTANTIATE_TEST_SUITE_P(
    Store, StoreContract,
    ::testing::Values(
        StoreMaker{"Memory", [](const fs::path&) { return std::make_unique<MemoryStore>(); }},
        StoreMaker{"Sqlite",
                   [](const fs::path& folder) { return SqliteStore::open(folder / "saved.db"); }}),
    [](const ::testing::TestParamInfo<StoreMaker>& info) { return info.param.name; });

// ---- The SQLite store on disk -------------------------------------------------------------

class StoreSqlite : public ::testing::Test {
  protected:
    TempFolder folder_;
    // Initialized from folder_, so it has to stay declared below it.
    fs::path file_ = folder_.path() / "saved.db";
};

TEST_F(StoreSqlite, ValuesSurviveCloseAndReopen) {
    {
        auto store = SqliteStore::open(file_);
        store->setInt("TotalAmount", 1500);
        store->setInt("PlayedLevel", 29);
        store->setText("Sound", "Off");
        store->setInt("crashed", 2);
        store->deleteKey("crashed");
        store->setInt("Rate1", 1);
        store->setText("Rate1", "replaced");
    }
    // The first store closed at the end of the block above, so these values come from the file.
    // Rate1 went from integer to text, and the replaced integer must not come back.
    auto store = SqliteStore::open(file_);
    EXPECT_EQ(store->getInt("TotalAmount"), 1500);
    EXPECT_EQ(store->getInt("PlayedLevel"), 29);
    EXPECT_EQ(store->getText("Sound"), "Off");
    EXPECT_EQ(store->getInt("crashed"), 0);
    EXPECT_EQ(store->getInt("Rate1"), 0);
    EXPECT_EQ(store->getText("Rate1"), "replaced");
    // The store must recognize a file it made itself and not move it aside.
    EXPECT_TRUE(filesStartingWith(folder_.path(), "saved.db.corrupt-").empty());
}

TEST_F(StoreSqlite, WriteSurvivesAKilledProcess) {
    test::runInAKilledChild([&] {
        auto store = SqliteStore::open(file_);
        store->setInt("TotalAmount", 4200);
        store->setText("Sound", "Off");
        test::killThisProcess();
    });
    // The store was never closed, so the values can only come from the write-ahead log.
    EXPECT_TRUE(fs::exists(file_.string() + "-wal"));

    auto store = SqliteStore::open(file_);
    EXPECT_EQ(store->getInt("TotalAmount"), 4200);
    EXPECT_EQ(store->getText("Sound"), "Off");
}

TEST_F(StoreSqlite, EmptyFileIsTakenAsANewStore) {
    // SQLite takes a file of no bytes as a new database, so this must not count as damage.
    writeBytes(file_, "");
    LogCapture log;
    auto store = SqliteStore::open(file_);
    // The level is warn, so an empty log means that not even a warning was given.
    EXPECT_EQ(log.finish(), "");
    store->setInt("TotalAmount", 3);
    EXPECT_EQ(store->getInt("TotalAmount"), 3);
    EXPECT_TRUE(filesStartingWith(folder_.path(), "saved.db.corrupt-").empty());
}

TEST_F(StoreSqlite, OpenFailsWithTheFileNameWhereNoFileCanBe) {
    writeBytes(folder_.path() / "plain", "a file, not a folder");
    // A path that runs through a plain file can be neither opened nor created, whatever the
    // permissions, so this also fails for root.
    const fs::path impossible = folder_.path() / "plain" / "saved.db";
    try {
        SqliteStore::open(impossible);
        FAIL() << "opened a store inside a file";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr(impossible.string()));
    }
}

// Saved keys are never written through a link in the file's place, nor waited for in a pipe; a data
// folder that is itself a link (moved to another disk) keeps working.
TEST_F(StoreSqlite, ALinkOrAPipeInTheFilesPlaceIsRefusedAndALinkedFolderServes) {
    const fs::path elsewhere = folder_.path() / "elsewhere.db";
    writeBytes(elsewhere, "someone else's file");
    fs::create_symlink(elsewhere, file_);
    // The inner catch checks the message and rethrows with a bare throw, which keeps the original
    // type for EXPECT_THROW to check.
    EXPECT_THROW(
        {
            try {
                SqliteStore::open(file_);
            } catch (const std::runtime_error& error) {
                EXPECT_THAT(error.what(), HasSubstr(file_.string()));
                EXPECT_THAT(error.what(), HasSubstr("link"));
                throw;
            }
        },
        sqlite::LinkedDatabaseFile);
    EXPECT_EQ(readBytes(elsewhere), "someone else's file");
    // Removes the link and not the file it leads to, so the name is free for the pipe.
    fs::remove(file_);

    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    try {
        SqliteStore::open(file_);
        FAIL() << "opened a store in a pipe";
    } catch (const std::runtime_error& error) {
        // This path is expected to fail before reading: opening a pipe to read would block with no
        // writer at the other end.
        EXPECT_THAT(error.what(), HasSubstr("not a regular file"));
    }
    fs::remove(file_);

    fs::create_directories(folder_.path() / "moved");
    fs::create_directory_symlink(folder_.path() / "moved", folder_.path() / "data");
    // The temporary store closes at the end of this statement, so the next line opens a finished
    // file by its real path.
    SqliteStore::open(folder_.path() / "data" / "saved.db")->setInt("TotalAmount", 7);
    EXPECT_EQ(SqliteStore::open(folder_.path() / "moved" / "saved.db")->getInt("TotalAmount"), 7);
}

// A player's read-only file: the coins in it are read, the game says at once that nothing it saves
// lasts, the file is left as it was, and once the player makes it writable again the game saves
// to it, though SQLite left read-only companion files beside it in the read-only run.
TEST_F(StoreSqlite, AReadOnlyFileIsReadAndSavedToAgainOnceItIsWritable) {
    SqliteStore::open(file_)->setInt("TotalAmount", 1234);
    // Replaces all permission bits, leaving the file readable by everyone and writable by no one.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = readBytes(file_);

    // Runs in a child without root's rights, since root could write the file in spite of its
    // permissions. The status tells which check failed: 1 if the coins could not be read, 2 if the
    // store claims that the write was saved.
    const auto readOnly = test::runAsAPlayer(folder_.path(), [&] {
        auto store = SqliteStore::open(file_);
        if (store->getInt("TotalAmount") != 1234) return 1;
        store->setInt("TotalAmount", 99);
        return store->savesPending() ? 0 : 2;
    });
    EXPECT_EQ(readOnly.status, 0) << readOnly.log;
    EXPECT_THAT(readOnly.log, HasSubstr("[warning] saved keys " + file_.string() +
                                        ": the file cannot be written (Permission denied), so "
                                        "the game runs but nothing it saves lasts"));
    EXPECT_EQ(readBytes(file_), before);

    // Adds the one bit and leaves the rest. Anything the read-only run left beside the file stays
    // for the next run to cope with.
    fs::permissions(file_, fs::perms::owner_write, fs::perm_options::add);
    const auto writable = test::runAsAPlayer(folder_.path(), [&] {
        auto store = SqliteStore::open(file_);
        store->setInt("TotalAmount", 99);
        // A status of 3 means that the write is still pending though the file can be written
        // again.
        return store->savesPending() ? 3 : 0;
    });
    EXPECT_EQ(writable.status, 0) << writable.log;
    EXPECT_THAT(writable.log, Not(HasSubstr("[warning]")));
    EXPECT_EQ(SqliteStore::open(file_)->getInt("TotalAmount"), 99);
}

// A write that SQLite refuses: a trigger added behind the store's back aborts it.
struct RefusedWrite {
    std::string name;
    // SQL run on the file after the store has opened it, so the check made on opening does not see
    // it.
    const char* trigger;
    // Has to change TotalAmount, the key whose old value and name in the log the test looks for.
    std::function<void(KeyStore&)> write;
};
void PrintTo(const RefusedWrite& refused, std::ostream* out) {
    *out << refused.name;
}

// StoreSqlite is a plain fixture, so the parameter comes from a second base.
class StoreSqliteRefusedWrite : public StoreSqlite,
                                public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(StoreSqliteRefusedWrite, IsLoggedAndLeavesTheOldValue) {
    auto store = SqliteStore::open(file_);
    // Written before the trigger exists, so 100 is in the file when the refused write comes.
    store->setInt("TotalAmount", 100);
    runSql(file_, GetParam().trigger);

    LogCapture log;
    EXPECT_NO_THROW(GetParam().write(*store));
    const std::string output = log.finish();

    // A refused write is dropped, unlike one held up by a lock, which the store keeps and answers
    // with. Had it been kept, this would read 200 after SetInt and 0 after SetText or Delete.
    EXPECT_EQ(store->getInt("TotalAmount"), 100);
    EXPECT_THAT(output, HasSubstr("TotalAmount"));
    EXPECT_THAT(output, HasSubstr("refused by the test"));
    EXPECT_THAT(output, HasSubstr(file_.string()));
    EXPECT_THAT(output, HasSubstr("[error]"));
}

// The key already exists when this fires, so the tests need the store to replace values through an
// INSERT, for which SQLite runs BEFORE INSERT triggers even when the key is there.
constexpr const char* refuseInserts =
    "CREATE TRIGGER refuse BEFORE INSERT ON saved_keys "
    "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;";
// Apart from the insert trigger because deleteKey is expected to issue a DELETE.
constexpr const char* refuseDeletes =
    "CREATE TRIGGER refuse BEFORE DELETE ON saved_keys "
    "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;";

INSTANTIATE_TEST_SUITE_P(
    Store, StoreSqliteRefusedWrite,
    ::testing::Values(RefusedWrite{"SetInt", refuseInserts,
                                   [](KeyStore& store) { store.setInt("TotalAmount", 200); }},
                      RefusedWrite{"SetText", refuseInserts,
                                   [](KeyStore& store) { store.setText("TotalAmount", "lots"); }},
                      RefusedWrite{"Delete", refuseDeletes,
                                   [](KeyStore& store) { store.deleteKey("TotalAmount"); }}),
    [](const ::testing::TestParamInfo<RefusedWrite>& info) { return info.param.name; });

TEST_F(StoreSqlite, WritesBlockedByALockAreKeptInOrderAndLandAtTheNextWrite) {
    auto store = SqliteStore::open(file_);
    store->setInt("Gone", 1);
    store->setInt("Kept", 2);
    // Taken once Gone and Kept are saved, so the writes that follow meet the lock.
    HeldLock lock(file_);
    ASSERT_TRUE(lock.held());

    LogCapture log;
    // Three writes to one key with a delete of another between them. Reads must already answer as
    // if all had landed, so TotalAmount is 300 with no text and Gone is 0.
    store->setInt("TotalAmount", 100);
    store->setText("TotalAmount", "lots");
    store->deleteKey("Gone");
    store->setInt("TotalAmount", 300);
    store->setText("Sound", "Off");
    EXPECT_EQ(store->getInt("TotalAmount"), 300) << "the latest write of a key wins";
    EXPECT_EQ(store->getText("TotalAmount"), "");
    EXPECT_EQ(store->getInt("Gone"), 0);
    EXPECT_EQ(store->getText("Sound"), "Off");
    EXPECT_EQ(store->getInt("Kept"), 2);
    EXPECT_TRUE(store->savesPending());
    // Trying again under the lock must neither lose the kept writes nor report them as saved.
    store->retryPending();
    EXPECT_TRUE(store->savesPending());
    const std::string output = log.finish();
    EXPECT_THAT(output, HasSubstr("cannot save for now"));
    EXPECT_THAT(output, HasSubstr(file_.string()));

    lock.release();
    // An unrelated write is enough to bring in the kept ones, and they go first, so that an older
    // value cannot overwrite a newer one.
    store->setInt("Rate1", 1);
    EXPECT_FALSE(store->savesPending());
    // Closing first makes the reads below come from the file and not from what the store held in
    // memory.
    store.reset();
    auto reopened = SqliteStore::open(file_);
    EXPECT_EQ(reopened->getInt("TotalAmount"), 300);
    EXPECT_EQ(reopened->getInt("Gone"), 0);
    EXPECT_EQ(reopened->getInt("Kept"), 2);
    EXPECT_EQ(reopened->getText("Sound"), "Off");
    EXPECT_EQ(reopened->getInt("Rate1"), 1);
}

TEST_F(StoreSqlite, WritesStillKeptAtCloseAreSavedOnceTheLockIsFree) {
    auto store = SqliteStore::open(file_);
    {
        HeldLock lock(file_);
        ASSERT_TRUE(lock.held());
        LogCapture log;
        store->setInt("TotalAmount", 700);
        // Ends the capture before the block closes; the text itself is not checked here.
        log.finish();
    }
    // Nothing is written or retried between the release of the lock and this line, so closing the
    // store is what has to save the 700.
    store.reset();
    EXPECT_EQ(SqliteStore::open(file_)->getInt("TotalAmount"), 700);
}

// ---- Files that are not a store of ours ---------------------------------------------------

struct Damage {
    std::string name;
    // Creates the unwanted file at the given path, which must be free when it is called.
    std::function<void(const fs::path& file)> make;
};
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

void writeGarbage(const fs::path& file) {
    std::string bytes(8192, '\0');
    // A fixed pattern that repeats every 251 bytes (0, 37, 74, and at index 7, 259 - 251 = 8), so
    // runs are alike and the start is not an SQLite header.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 % 251);
    writeBytes(file, bytes);
}

// A real store with enough keys to span several pages, cut to `size` bytes.
void writeTruncated(const fs::path& file, std::uintmax_t size) {
    // Opens and closes a store just to get its real table; the SQL below then adds 2000 keys in a
    // single statement.
    SqliteStore::open(file).reset();
    runSql(file,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
           "INSERT INTO saved_keys (key, int_value) SELECT 'key' || i, i FROM n;");
    // resize_file would pad a shorter file with zeros instead of cutting it, so the file has to be
    // larger than `size` first.
    ASSERT_GT(fs::file_size(file), size);
    fs::resize_file(file, size);
}

// A new kind of foreign file is a new entry here. The cuts differ in kind: 50 bytes end inside
// SQLite's 100-byte header, while 20000 keep the header but lose later pages.
const std::vector<Damage> damages{
    {"Garbage", writeGarbage},
    {"Text", [](const fs::path& file) { writeBytes(file, "TotalAmount=5\nSound=Off\n"); }},
    {"TruncatedHeader", [](const fs::path& file) { writeTruncated(file, 50); }},
    {"TruncatedPages", [](const fs::path& file) { writeTruncated(file, 20000); }},
    {"OtherProgramsDatabase",
     [](const fs::path& file) {
         runSql(file,
                "CREATE TABLE scores (name TEXT, points INTEGER);"
                "INSERT INTO scores VALUES ('key1', 9);");
     }},
    {"OtherProgramsEmptyDatabase",
     [](const fs::path& file) { runSql(file, "PRAGMA application_id = 42;"); }},
    {"OurMarkOtherColumns",
     [](const fs::path& file) {
         // The mark alone must not be enough: the table has the right name but not the columns the
         // store uses.
         runSql(file,
                "PRAGMA application_id = 1263687246;"
                "CREATE TABLE saved_keys (key TEXT PRIMARY KEY, value);"
                "INSERT INTO saved_keys VALUES ('key1', 9);");
     }},
    {"OurMarkGeneratedColumn",
     [](const fs::path& file) {
         runSql(file,
                "PRAGMA application_id = 1263687246;"
                "CREATE TABLE saved_keys (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
                "text_value TEXT, shadow INTEGER GENERATED ALWAYS AS (int_value) VIRTUAL) "
                "STRICT, WITHOUT ROWID;");
     }},
    {"TriggerOnTheTable",
     [](const fs::path& file) {
         // A true store in all but the trigger. Were it accepted, the first setInt of the test
         // would never return.
         SqliteStore::open(file).reset();
         runSql(file,
                "CREATE TRIGGER endless BEFORE INSERT ON saved_keys BEGIN "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                "SELECT count(*) FROM n; END;");
     }},
    {"ViewBesideTheTable",
     [](const fs::path& file) {
         SqliteStore::open(file).reset();
         runSql(file, "CREATE VIEW everything AS SELECT * FROM saved_keys;");
     }},
    {"IndexOnTheTable",
     [](const fs::path& file) {
         // An index changes no value, yet a file with anything beside the store's own table is
         // still expected to be moved aside.
         SqliteStore::open(file).reset();
         runSql(file, "CREATE INDEX by_value ON saved_keys (int_value);");
     }},
    {"OtherTableBesideOurs",
     [](const fs::path& file) {
         SqliteStore::open(file).reset();
         runSql(file, "CREATE TABLE extra (x);");
     }},
};

class StoreSqliteDamaged : public StoreSqlite, public ::testing::WithParamInterface<Damage> {};

TEST_P(StoreSqliteDamaged, FileIsMovedAsideAndAnEmptyStoreStarts) {
    GetParam().make(file_);
    // Read before the store opens, as the reference for the file moved aside.
    const std::string damagedBytes = readBytes(file_);

    LogCapture log;
    auto store = SqliteStore::open(file_);
    const std::string output = log.finish();

    const auto aside = filesStartingWith(folder_.path(), "saved.db.corrupt-");
    // Stops the test here when the count is wrong, since aside[0] is used below.
    ASSERT_EQ(aside.size(), 1u);
    // Eight digits, T, six digits and Z, with nothing after, as no earlier file has taken the
    // name.
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                 std::regex(R"(saved\.db\.corrupt-\d{8}T\d{6}Z)")))
        << aside[0];
    // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
    EXPECT_TRUE(readBytes(aside[0]) == damagedBytes) << "the moved file is not as it was found";
    EXPECT_THAT(output, HasSubstr("[warning]"));
    EXPECT_THAT(output, HasSubstr(aside[0].string()));

    // Several of the damaged files hold a key1 with 1 or 9, so 0 shows that nothing was carried
    // over.
    EXPECT_EQ(store->getInt("key1"), 0);
    store->setInt("TotalAmount", 7);
    EXPECT_EQ(store->getInt("TotalAmount"), 7);
    store.reset();
    EXPECT_EQ(SqliteStore::open(file_)->getInt("TotalAmount"), 7);
    // Still one: the file started in place of the damaged one is accepted when it is opened again.
    EXPECT_EQ(filesStartingWith(folder_.path(), "saved.db.corrupt-").size(), 1u);
}

TEST_P(StoreSqliteDamaged, SecondDamageGetsANameOfItsOwn) {
    GetParam().make(file_);
    const std::string firstBytes = readBytes(file_);
    LogCapture firstLog;
    SqliteStore::open(file_).reset();
    firstLog.finish();

    // Removes the new store that the open above put in place, so that the second damage starts
    // from a free path.
    fs::remove(file_);
    GetParam().make(file_);
    // The extra bytes make the second file differ from the first, which is how the two are told
    // apart at the end.
    writeBytes(file_, readBytes(file_) + "second");
    const std::string secondBytes = readBytes(file_);
    LogCapture secondLog;
    SqliteStore::open(file_).reset();
    secondLog.finish();

    const auto aside = filesStartingWith(folder_.path(), "saved.db.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // The optional number covers two files moved within the same second, which would otherwise ask
    // for one name.
    const std::regex name(R"(saved\.db\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    std::vector<std::string> contents;
    for (const auto& path : aside) {
        EXPECT_TRUE(std::regex_match(path.filename().string(), name)) << path;
        contents.push_back(readBytes(path));
    }
    const std::vector<std::string> inOrder{firstBytes, secondBytes};
    const std::vector<std::string> reversed{secondBytes, firstBytes};
    // What counts is that neither file overwrote the other, not which name each one got, so both
    // orders pass.
    EXPECT_TRUE(contents == inOrder || contents == reversed)
        << "the moved files are not the two damaged ones as they were found";
}

INSTANTIATE_TEST_SUITE_P(Store, StoreSqliteDamaged, ::testing::ValuesIn(damages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace kv
