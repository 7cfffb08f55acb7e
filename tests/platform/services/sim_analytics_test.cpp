#include "platform/services/sim/sim_analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <set>

#include "platform/core/log.h"
#include "support/killed_child.h"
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
    int sent = 0;
    bool operator==(const Row&) const = default;
};
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.session << " " << row.name << " (" << row.parameters.size() << " parameters)";
}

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
        row.session = reinterpret_cast<const char*>(sqlite3_column_text(events, 1));
        row.name = reinterpret_cast<const char*>(sqlite3_column_text(events, 2));
        row.sent = sqlite3_column_int(events, 3);
        EXPECT_GT(sqlite3_column_int64(events, 4), 1'600'000'000'000) << "wall time in ms";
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
    sqlite3_finalize(events);
    sqlite3_close(db);
    return rows;
}

// The events the game sends in a short session, and how each is stored.
void sendASession(Analytics& analytics) {
    analytics.customEvent("Version_11");
    analytics.levelStart(3);
    analytics.customEvent("LevelRespawn", {{"Level", 3}});
    analytics.levelFail(3);
    analytics.levelComplete(4);
}
std::vector<Row> rowsOfASession(const std::string& session) {
    return {{session, "Version_11", {}},
            {session, "level_start", {{"level_index", 3}}},
            {session, "LevelRespawn", {{"Level", 3}}},
            {session, "level_fail", {{"level_index", 3}}},
            {session, "level_complete", {{"level_index", 4}}}};
}

class SimAnalyticsTest : public ::testing::Test {
  protected:
    TempFolder folder_;
    fs::path file_ = folder_.path() / "analytics.db";
};

TEST_F(SimAnalyticsTest, EveryEventIsARowWithItsParametersAndTheRunsSession) {
    SimAnalytics analytics(file_);
    EXPECT_TRUE(std::regex_match(analytics.sessionId(), std::regex("[0-9a-f]{16}")))
        << analytics.sessionId();
    sendASession(analytics);

    EXPECT_EQ(readRows(file_), rowsOfASession(analytics.sessionId()));
    EXPECT_THAT(analytics.eventsThisRun(),
                ElementsAre(SimAnalytics::Event{"Version_11", {}},
                            SimAnalytics::Event{"level_start", {{"level_index", 3}}},
                            SimAnalytics::Event{"LevelRespawn", {{"Level", 3}}},
                            SimAnalytics::Event{"level_fail", {{"level_index", 3}}},
                            SimAnalytics::Event{"level_complete", {{"level_index", 4}}}));
    EXPECT_EQ(analytics.waitingCount(), 0u);
}

TEST_F(SimAnalyticsTest, EachRunHasASessionOfItsOwnAndKeepsTheEarlierRows) {
    std::set<std::string> sessions;
    for (int run = 0; run < 3; ++run) {
        SimAnalytics analytics(file_);
        analytics.customEvent("Version_11");
        sessions.insert(analytics.sessionId());
        EXPECT_THAT(analytics.eventsThisRun(), ElementsAre(SimAnalytics::Event{"Version_11", {}}));
    }
    EXPECT_EQ(sessions.size(), 3u);
    const auto rows = readRows(file_);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::set<std::string>({rows[0].session, rows[1].session, rows[2].session}), sessions);
}

TEST_F(SimAnalyticsTest, EventsSurviveAKilledProcess) {
    test::runInAKilledChild([&] {
        SimAnalytics analytics(file_);
        writeBytes(folder_.path() / "session", analytics.sessionId());
        sendASession(analytics);
        test::killThisProcess();
    });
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
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr("analytics " + file_.string()));
    EXPECT_THAT(log, HasSubstr("events wait in memory"));
    EXPECT_EQ(analytics.waitingCount(), 2u);

    fs::remove(file_);
    analytics.levelComplete(1);
    EXPECT_EQ(analytics.waitingCount(), 0u);
    const std::string& session = analytics.sessionId();
    EXPECT_EQ(readRows(file_),
              (std::vector<Row>{{session, "Version_11", {}},
                                {session, "level_start", {{"level_index", 1}}},
                                {session, "level_complete", {{"level_index", 1}}}}));
}

TEST_F(SimAnalyticsTest, AFileThatIsNotOurDatabaseIsMovedAsideAndANewOneStarted) {
    writeBytes(file_, std::string(4096, 'x'));
    setLogLevel(LogLevel::warn);
    ::testing::internal::CaptureStderr();
    SimAnalytics analytics(file_);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("moved to"));
    analytics.customEvent("Version_11");
    EXPECT_EQ(readRows(file_), (std::vector<Row>{{analytics.sessionId(), "Version_11", {}}}));

    int aside = 0;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
        if (entry.path().filename().string().starts_with("analytics.db.corrupt-")) {
            EXPECT_EQ(test::temp::readBytes(entry.path()), std::string(4096, 'x'));
            ++aside;
        }
    }
    EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace kv
