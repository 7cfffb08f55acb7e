/*
 * Checks the analytics log by the rows that reach its SQLite file. The tests send events through a
 * SimAnalytics, wait for its worker with flush or waitForAttempt, and then read the file over a
 * connection of their own. They cover a file that can be written, one that is held or cannot be
 * opened, so that events wait in memory, and one that is moved aside or left alone because it is
 * not the log's own. Expected rows are built from sessionId(), which differs from one SimAnalytics
 * to the next. A stderr capture has to start before the call that logs.
 */
#include "platform/services/sim/sim_analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <set>

#include "platform/core/log.h"
#include "support/killed_child.h"
#include "support/sqlite_file.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::temp::TempFolder;
using test::temp::writeBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One row of analytics_events with its parameters, as an uploader reads them.
struct Row {
    std::string session;
    std::string name;
    EventParameters parameters;
    // The expected lists leave this out, so it is 0 in them and comparing rows also checks that
    // the stored column is 0.
    int sent = 0;
    // Compares all four members, so EXPECT_EQ on two vectors of rows checks their number, order
    // and content together.
    bool operator==(const Row&) const = default;
};
// GoogleTest finds this by argument-dependent lookup when a comparison fails. Rows that differ
// just in a parameter's value or in sent print alike.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.session << " " << row.name << " (" << row.parameters.size() << " parameters)";
}

// Opening read-only without the create flag makes a missing file fail the check instead of leaving
// a new empty database behind. Ordering by id gives the rows in the order they were inserted,
// which the tests on order rely on.
std::vector<Row> readRows(const fs::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<Row> rows;
    sqlite3_stmt* events = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT id, session, name, sent, wall_time_ms FROM "
                                 "analytics_events ORDER BY id",
                                 -1, &events, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    while (sqlite3_step(events) == SQLITE_ROW) {
        Row row;
        const auto id = sqlite3_column_int64(events, 0);
        // SQLite owns the column text and may free it at the next step, so it is copied into the
        // row's strings here.
        row.session = reinterpret_cast<const char*>(sqlite3_column_text(events, 1));
        row.name = reinterpret_cast<const char*>(sqlite3_column_text(events, 2));
        row.sent = sqlite3_column_int(events, 3);
        // A time stored in seconds would be about a thousand times smaller than this bound and
        // fail.
        EXPECT_GT(sqlite3_column_int64(events, 4), 1'600'000'000'000) << "wall time in ms";
        // A second statement on the same connection may run while the outer one is still stepping.
        // It is prepared anew for each event and bound to that event's id.
        sqlite3_stmt* parameters = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, value FROM analytics_parameters WHERE event_id = ?1",
                           -1, &parameters, nullptr);
        sqlite3_bind_int64(parameters, 1, id);
        while (sqlite3_step(parameters) == SQLITE_ROW) {
            row.parameters[reinterpret_cast<const char*>(sqlite3_column_text(parameters, 0))] =
                sqlite3_column_int(parameters, 1);
        }
        sqlite3_finalize(parameters);
        rows.push_back(row);
    }
    // Finalizing comes before closing: sqlite3_close refuses with SQLITE_BUSY while a statement of
    // the connection is still alive.
    sqlite3_finalize(events);
    sqlite3_close(db);
    return rows;
}

// The events the game sends in a short session, and how each is stored.
void sendASession(Analytics& analytics) {
    // rowsOfASession and eventsOfASession repeat these five calls in this order. A change here has
    // to be made in both, and in the counts 5, 3 and 2 that the tests on waiting and dropped
    // events expect.
    analytics.customEvent("Version_11");
    analytics.levelStart(3);
    analytics.customEvent("LevelRespawn", {{"Level", 3}});
    analytics.levelFail(3);
    analytics.levelComplete(4);
}
// The level calls become level_start, level_fail and level_complete with the parameter
// level_index, while a custom event keeps the name and parameter names it was sent with.
std::vector<Row> rowsOfASession(const std::string& session) {
    return {{session, "Version_11", {}},
            {session, "level_start", {{"level_index", 3}}},
            {session, "LevelRespawn", {{"Level", 3}}},
            {session, "level_fail", {{"level_index", 3}}},
            {session, "level_complete", {{"level_index", 4}}}};
}
// The same five as eventsThisRun() returns them from memory, without a session.
std::vector<SimAnalytics::Event> eventsOfASession() {
    return {{"Version_11", {}},
            {"level_start", {{"level_index", 3}}},
            {"LevelRespawn", {{"Level", 3}}},
            {"level_fail", {{"level_index", 3}}},
            {"level_complete", {{"level_index", 4}}}};
}

// The worker writes within moments; the wait only ends a test that would otherwise hang.
constexpr std::chrono::milliseconds longEnough{30'000};

// Members are initialized in the order declared, so folder_ has to stay above file_, whose
// initializer asks it for its path.
class SimAnalyticsTest : public ::testing::Test {
  protected:
    TempFolder folder_;
    fs::path file_ = folder_.path() / "analytics.db";
};

TEST_F(SimAnalyticsTest, EveryEventIsARowWithItsParametersAndTheRunsSession) {
    SimAnalytics analytics(file_);
    // regex_match has to match the whole text, so exactly sixteen lowercase hex digits pass.
    EXPECT_TRUE(std::regex_match(analytics.sessionId(), std::regex("[0-9a-f]{16}")))
        << analytics.sessionId();
    sendASession(analytics);
    // The worker writes on its own time; without this wait the read below could come before the
    // rows are there.
    analytics.flush(longEnough);

    EXPECT_EQ(readRows(file_), rowsOfASession(analytics.sessionId()));
    EXPECT_EQ(analytics.eventsThisRun(), eventsOfASession());
    EXPECT_EQ(analytics.waitingCount(), 0u);
}

TEST_F(SimAnalyticsTest, EachRunHasASessionOfItsOwnAndKeepsTheEarlierRows) {
    std::set<std::string> sessions;
    for (int run = 0; run < 3; ++run) {
        // Each pass ends by destroying the log without a flush, so the rows read after the loop
        // also show that closing writes what was sent.
        SimAnalytics analytics(file_);
        analytics.customEvent("Version_11");
        sessions.insert(analytics.sessionId());
        // The file already holds rows of the earlier passes by the second pass, yet this list
        // starts empty for each run.
        EXPECT_THAT(analytics.eventsThisRun(), ElementsAre(SimAnalytics::Event{"Version_11", {}}));
    }
    EXPECT_EQ(sessions.size(), 3u);
    const auto rows = readRows(file_);
    ASSERT_EQ(rows.size(), 3u);
    // Compared as sets because `sessions` is sorted by id and not by the order of the runs.
    EXPECT_EQ(std::set<std::string>({rows[0].session, rows[1].session, rows[2].session}), sessions);
}

TEST_F(SimAnalyticsTest, EventsSurviveAKilledProcess) {
    test::runInAKilledChild([&] {
        SimAnalytics analytics(file_);
        // Nothing the child sets in its own memory reaches the parent, so the session id is handed
        // over in a file.
        writeBytes(folder_.path() / "session", analytics.sessionId());
        sendASession(analytics);
        analytics.flush(longEnough);
        test::killThisProcess();
    });
    // SQLite removes the write-ahead log when the last connection closes properly, so finding it
    // shows that the child ended without closing.
    EXPECT_TRUE(fs::exists(file_.string() + "-wal"));
    EXPECT_EQ(readRows(file_), rowsOfASession(test::temp::readBytes(folder_.path() / "session")));
}

TEST_F(SimAnalyticsTest, EventsWaitWhileTheDatabaseCannotOpenAndAreWrittenInOrderLater) {
    fs::create_directory(file_);  // a folder where the database should be
    setLogLevel(LogLevel::warn);
    ::testing::internal::CaptureStderr();
    SimAnalytics analytics(file_);
    analytics.customEvent("Version_11");
    analytics.levelStart(1);
    // The log is read without waiting for the worker, so the failure to open must have been told
    // by the time the constructor and the two sends return.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("analytics " + file_.string()));
    EXPECT_THAT(log, HasSubstr("events wait in memory"));
    // Needs no waiting: while the folder is in the way no write can succeed, so both events are
    // still counted whatever the worker has tried.
    EXPECT_EQ(analytics.waitingCount(), 2u);

    // Deletes the empty folder and so frees the name. The two events kept from before must then
    // land ahead of the level_complete sent next.
    fs::remove(file_);
    analytics.levelComplete(1);
    analytics.flush(longEnough);
    EXPECT_EQ(analytics.waitingCount(), 0u);
    const std::string& session = analytics.sessionId();
    EXPECT_EQ(readRows(file_),
              (std::vector<Row>{{session, "Version_11", {}},
                                {session, "level_start", {{"level_index", 1}}},
                                {session, "level_complete", {{"level_index", 1}}}}));
}

TEST_F(SimAnalyticsTest, AFileThatIsNotOurDatabaseIsMovedAsideAndANewOneStarted) {
    // An SQLite file begins with a fixed header text, which these bytes lack, so this cannot be
    // read as a database.
    writeBytes(file_, std::string(4096, 'x'));
    setLogLevel(LogLevel::warn);
    ::testing::internal::CaptureStderr();
    SimAnalytics analytics(file_);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("moved to"));
    analytics.customEvent("Version_11");
    analytics.flush(longEnough);
    EXPECT_EQ(readRows(file_), (std::vector<Row>{{analytics.sessionId(), "Version_11", {}}}));

    int aside = 0;
    // Every match must hold the original bytes, so the file was renamed and not rewritten. A -wal
    // or -shm companion would fail here, unlike in fileMovedAside, which skips them.
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
        if (entry.path().filename().string().starts_with("analytics.db.corrupt-")) {
            EXPECT_EQ(test::temp::readBytes(entry.path()), std::string(4096, 'x'));
            ++aside;
        }
    }
    EXPECT_EQ(aside, 1);
}

// A trigger that never ends: each insert into the log would count without limit.
constexpr const char* endlessTrigger =
    "CREATE TRIGGER forever AFTER INSERT ON analytics_events BEGIN "
    "SELECT count(*) FROM (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) "
    "SELECT n FROM c); END;";

// The one file beside the log whose name starts with "analytics.db.corrupt-".
fs::path fileMovedAside(const fs::path& folder) {
    // The -wal and -shm companions may be moved under the same prefix, so they are left out of the
    // count.
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("analytics.db.corrupt-") &&
            !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm"))
            aside.push_back(entry.path());
    }
    EXPECT_EQ(aside.size(), 1u);
    // A failed EXPECT does not end the function, so the empty case is handled here to keep front()
    // off an empty vector.
    return aside.empty() ? fs::path() : aside.front();
}

// Every entry of sqlite_schema, as "<type> <name>".
std::vector<std::string> schemaOf(const fs::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::string> entries;
    sqlite3_stmt* statement = nullptr;
    // Sorted by the joined text, so tables come before triggers: "table ..." sorts ahead of
    // "trigger ...". The expected lists depend on this.
    sqlite3_prepare_v2(db, "SELECT type || ' ' || name FROM sqlite_schema ORDER BY 1", -1,
                       &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        entries.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return entries;
}

TEST_F(SimAnalyticsTest, ADatabaseHoldingATriggerIsMovedAsideInsteadOfRunningItInsideTheWrites) {
    {
        SimAnalytics earlier(file_);
        earlier.customEvent("Version_11");
    }
    // Creating the trigger does not run it. The first insert into analytics_events would, and that
    // insert would never finish.
    test::runSql(file_, endlessTrigger);

    setLogLevel(LogLevel::warn);
    ::testing::internal::CaptureStderr();
    SimAnalytics analytics(file_);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("analytics " + file_.string()));
    EXPECT_THAT(log, HasSubstr("trigger \"forever\" on analytics_events"));
    EXPECT_THAT(log, HasSubstr("moved to"));

    analytics.levelStart(1);
    // True within the limit shows that the write went to the new file, since the old one would
    // have run the trigger.
    EXPECT_TRUE(analytics.flush(longEnough));
    // The Version_11 row of the earlier run stays in the file moved aside and is not copied over.
    EXPECT_EQ(readRows(file_),
              (std::vector<Row>{{analytics.sessionId(), "level_start", {{"level_index", 1}}}}));
    EXPECT_THAT(schemaOf(file_),
                ElementsAre("table analytics_events", "table analytics_parameters"));
    // The old database keeps its trigger: it was moved as found, not repaired.
    EXPECT_THAT(
        schemaOf(fileMovedAside(folder_.path())),
        ElementsAre("table analytics_events", "table analytics_parameters", "trigger forever"));
}

TEST_F(SimAnalyticsTest, ADatabaseHoldingAnythingButTheLogsOwnTablesIsNotOurs) {
    // Each pair is the SQL that alters a fresh log and the words the warning must use for it. The
    // last case takes a table away instead of adding something.
    const std::vector<std::pair<std::string, std::string>> changes = {
        {"CREATE INDEX by_name ON analytics_events (name)", "index \"by_name\""},
        {"CREATE VIEW everything AS SELECT * FROM analytics_events", "view \"everything\""},
        {"CREATE TABLE notes (text TEXT)", "table \"notes\""},
        {"ALTER TABLE analytics_events ADD COLUMN extra INTEGER",
         "table \"analytics_events\" on analytics_events is not the one the game makes"},
        {"DROP TABLE analytics_parameters", "no table \"analytics_parameters\""},
    };
    for (const auto& [sql, told] : changes) {
        SCOPED_TRACE(sql);
        // A folder for each case keeps the file moved aside by one from being there for the next.
        TempFolder folder;
        const fs::path file = folder.path() / "analytics.db";
        { SimAnalytics earlier(file); }
        test::runSql(file, sql);

        setLogLevel(LogLevel::warn);
        ::testing::internal::CaptureStderr();
        SimAnalytics analytics(file);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(log, HasSubstr(told));
        EXPECT_THAT(log, HasSubstr("moved to"));
        analytics.customEvent("Version_11");
        EXPECT_TRUE(analytics.flush(longEnough));
        EXPECT_EQ(readRows(file), (std::vector<Row>{{analytics.sessionId(), "Version_11", {}}}));
    }
}

TEST_F(SimAnalyticsTest, AStatementRunningPastTheLimitIsCutOffWithTheFileNamed) {
    // Uses the database directly, with no worker between, so the exception reaches the test. The
    // file is new, so the check made on opening finds nothing to refuse.
    const std::unique_ptr<AnalyticsDatabase> database =
        AnalyticsDatabase::open(file_, std::chrono::milliseconds(200));
    // Another program adds the trigger while the log is open, after its check.
    test::runSql(file_, endlessTrigger);

    const std::vector<StampedEvent> events = {{{"Version_11", {}}, 1'700'000'000'000}};
    try {
        database->write("0123456789abcdef", events);
        // ADD_FAILURE does not leave the function, so the rows are still checked after the catch.
        ADD_FAILURE() << "the endless trigger was not cut off";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("analytics " + file_.string()));
        EXPECT_THAT(error.what(), HasSubstr("cut off after running longer than 200 ms"));
    }
    // The insert that fired the trigger has to be undone as well, or its row would show here.
    EXPECT_TRUE(readRows(file_).empty()) << "the cut-off write leaves nothing behind";
}

TEST_F(SimAnalyticsTest, SendingReturnsWhileAnotherProgramHoldsTheFileAndTheWorkerWritesLater) {
    SimAnalytics analytics(file_);
    // Taken after the constructor, so it is the writes that meet the lock.
    test::HeldLock lock(file_);
    ASSERT_TRUE(lock.held());

    setLogLevel(LogLevel::error);
    ::testing::internal::CaptureStderr();
    sendASession(analytics);  // returns with the lock still held
    // Returns once the worker has tried, so the message about waiting events is already in the
    // captured log.
    analytics.waitForAttempt();
    EXPECT_EQ(analytics.waitingCount(), 5u);
    EXPECT_EQ(analytics.eventsThisRun(), eventsOfASession());
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("events wait in memory"));

    // Nothing more is sent: the worker tries again by itself once the file is free.
    lock.release();
    EXPECT_TRUE(analytics.flush(longEnough));
    EXPECT_EQ(analytics.waitingCount(), 0u);
    EXPECT_EQ(analytics.droppedCount(), 0u);
    EXPECT_EQ(readRows(file_), rowsOfASession(analytics.sessionId()));
}

TEST_F(SimAnalyticsTest, PastTheLimitTheOldestWaitingEventsAreDroppedAndTheCountLogged) {
    // At most three events may wait. Five are sent, so the two oldest, Version_11 and level_start,
    // go, and droppedCount() is 2.
    SimAnalytics analytics(file_, 3);
    test::HeldLock lock(file_);
    ASSERT_TRUE(lock.held());

    setLogLevel(LogLevel::warn);
    ::testing::internal::CaptureStderr();
    sendASession(analytics);
    analytics.waitForAttempt();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(analytics.waitingCount(), 3u);
    EXPECT_EQ(analytics.droppedCount(), 2u);
    EXPECT_THAT(log, HasSubstr("analytics " + file_.string()));
    EXPECT_THAT(log, HasSubstr("so the oldest"));
    EXPECT_THAT(log, HasSubstr("(2 this run)"));

    lock.release();
    EXPECT_TRUE(analytics.flush(longEnough));
    const auto session = rowsOfASession(analytics.sessionId());
    // Skipping the first two leaves LevelRespawn, level_fail and level_complete, the three that
    // were still waiting.
    EXPECT_EQ(readRows(file_), (std::vector<Row>(session.begin() + 2, session.end())));
    EXPECT_EQ(analytics.eventsThisRun().size(), 5u) << "what this run sent stays whole";
}

TEST_F(SimAnalyticsTest, ClosingWritesWhatWaitsOnceTheFileIsFree) {
    std::string session;
    {
        SimAnalytics analytics(file_);
        session = analytics.sessionId();
        test::HeldLock lock(file_);
        sendASession(analytics);
        analytics.waitForAttempt();
        EXPECT_EQ(analytics.waitingCount(), 5u);
        // No flush follows, so the rows can land only through the worker or the destructor, which
        // runs at the end of this block.
        lock.release();
    }
    EXPECT_EQ(readRows(file_), rowsOfASession(session));
}

TEST_F(SimAnalyticsTest, ClosingWhileTheFileIsHeldLogsHowManyEventsAreLost) {
    // Outlives the SimAnalytics in the block below, so its destructor still finds the file held
    // and has to give up the five events.
    test::HeldLock lock(file_);
    setLogLevel(LogLevel::error);
    ::testing::internal::CaptureStderr();
    {
        SimAnalytics analytics(file_);
        sendASession(analytics);
    }
    // The capture ends after the block because the message comes while the log is being closed.
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                HasSubstr("5 events could not be written and are lost"));
}

TEST_F(SimAnalyticsTest, ALinkInPlaceOfTheDatabaseIsNotFollowed) {
    const fs::path elsewhere = folder_.path() / "elsewhere.db";
    {
        SimAnalytics other(elsewhere);
        other.customEvent("Version_11");
    }
    const auto before = readRows(elsewhere);
    // The link leads to a valid log, so being a link is the one reason left to refuse it.
    fs::create_symlink(elsewhere, file_);

    setLogLevel(LogLevel::warn);
    ::testing::internal::CaptureStderr();
    SimAnalytics analytics(file_);
    analytics.levelStart(1);
    analytics.waitForAttempt();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("[warning] analytics " + file_.string()));
    EXPECT_THAT(log, HasSubstr("is a link"));
    EXPECT_EQ(analytics.waitingCount(), 1u);
    EXPECT_TRUE(fs::is_symlink(file_)) << "the link is left as it was";
    // Had the link been followed, the level_start sent above would be an extra row here.
    EXPECT_EQ(readRows(elsewhere), before);
}

TEST_F(SimAnalyticsTest, ANamedPipeInPlaceOfTheDatabaseIsNotReadFrom) {
    // Opening a pipe to read blocks until someone opens it to write, so a mistake here shows as a
    // hanging test, not as a failed check.
    ASSERT_EQ(mkfifo(file_.c_str(), 0600), 0);
    setLogLevel(LogLevel::error);
    ::testing::internal::CaptureStderr();
    SimAnalytics analytics(file_);  // reading the pipe would wait for a writer that never comes
    analytics.customEvent("Version_11");
    analytics.waitForAttempt();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("analytics " + file_.string() + ": not a regular file"));
    EXPECT_EQ(analytics.waitingCount(), 1u);
}

// Only a link in the place of the file itself is refused; one further up the path is followed, and
// the rows are read back through the real folder.
TEST_F(SimAnalyticsTest, ADataFolderThatIsALinkIsUsed) {
    const fs::path real = folder_.path() / "real";
    const fs::path linked = folder_.path() / "linked";
    fs::create_directory(real);
    fs::create_directory_symlink(real, linked);

    SimAnalytics analytics(linked / "analytics.db");
    analytics.customEvent("Version_11");
    EXPECT_TRUE(analytics.flush(longEnough));
    EXPECT_EQ(readRows(real / "analytics.db"),
              (std::vector<Row>{{analytics.sessionId(), "Version_11", {}}}));
}

}  // namespace
}  // namespace kv
