#include "platform/services/sim/analytics_database.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/store/sqlite/sqlite_handles.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using sqlite::bindText;
using sqlite::DatabaseFile;
using sqlite::NotOurDatabase;
using sqlite::prepare;
using sqlite::Statement;
using sqlite::Use;
using Clock = std::chrono::steady_clock;

// Marks the file as an analytics database of ours ("KRVA"); createSchema writes it as a literal,
// since a pragma takes no bound parameters.
constexpr int applicationId = 0x4B525641;
static_assert(applicationId == 1263687233);

// The schema an uploader drains:
//   analytics_events      one row per event, `id` in the order the game sent them;
//                         `session` is the run's 16 hex digits, `wall_time_ms` the Unix time
//                         in milliseconds when the game sent it, `sent` 0 until an uploader
//                         has passed the event on and set it to 1.
//   analytics_parameters  the event's named integer parameters, none or several per event.
// "SELECT ... FROM analytics_events WHERE sent = 0 ORDER BY id" gives what is left to upload.
constexpr const char* createSchema = R"sql(
BEGIN;
CREATE TABLE analytics_events (
    id INTEGER PRIMARY KEY,
    session TEXT NOT NULL,
    wall_time_ms INTEGER NOT NULL,
    name TEXT NOT NULL,
    sent INTEGER NOT NULL DEFAULT 0 CHECK (sent IN (0, 1))
) STRICT;
CREATE TABLE analytics_parameters (
    event_id INTEGER NOT NULL REFERENCES analytics_events (id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    value INTEGER NOT NULL,
    PRIMARY KEY (event_id, name)
) STRICT, WITHOUT ROWID;
PRAGMA application_id = 1263687233;
COMMIT;
)sql";

// Another game instance may hold the write lock for a moment. The log's owner tries again later,
// so a write waits only briefly.
constexpr int busyTimeoutMs = 100;

// How many of SQLite's instructions run between two looks at the clock.
constexpr int instructionsPerClockCheck = 1000;

// One entry of sqlite_schema: a table, index, view or trigger and the SQL that made it.
struct SchemaEntry {
    std::string type;
    std::string name;
    std::string table;
    std::string sql;
    bool operator==(const SchemaEntry&) const = default;

    std::string describe() const { return fmt::format("{} \"{}\" on {}", type, name, table); }
};

// A log of ours holds its two tables, exactly as the game makes them, and nothing else.
void checkSchema(const DatabaseFile& file, const std::vector<SchemaEntry>& found,
                 const std::vector<SchemaEntry>& ours) {
    for (const SchemaEntry& entry : found) {
        const auto same = std::find_if(ours.begin(), ours.end(), [&](const SchemaEntry& our) {
            return our.type == entry.type && our.name == entry.name;
        });
        if (same == ours.end()) {
            throw NotOurDatabase(fmt::format(
                "{}: the database holds {}, but an analytics database holds only its tables "
                "analytics_events and analytics_parameters",
                file.name(), entry.describe()));
        }
        if (*same != entry) {
            throw NotOurDatabase(fmt::format("{}: the database's {} is not the one the game makes",
                                             file.name(), entry.describe()));
        }
    }
    for (const SchemaEntry& our : ours) {
        if (std::find(found.begin(), found.end(), our) == found.end()) {
            throw NotOurDatabase(
                fmt::format("{}: the database has no {}", file.name(), our.describe()));
        }
    }
}

}  // namespace

struct AnalyticsDatabase::Connection {
    DatabaseFile file;
    std::chrono::milliseconds statementLimit{};
    Clock::time_point deadline;  // of the statement running now
    sqlite::Database db;  // declared before the statements so it is closed after they are finalized
    Statement insertEvent;
    Statement insertParameter;

    // Opens `file` with every statement bounded by the limit; throws what
    // sqlite::openOwnDatabase throws.
    static std::unique_ptr<Connection> make(DatabaseFile file, int flags,
                                            std::chrono::milliseconds statementLimit) {
        auto connection = std::make_unique<Connection>();
        connection->file = std::move(file);
        connection->statementLimit = statementLimit;
        connection->db = sqlite::openOwnDatabase(connection->file, flags);
        sqlite3* db = connection->db.get();
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        sqlite3_progress_handler(db, instructionsPerClockCheck, &Connection::pastDeadline,
                                 connection.get());
        return connection;
    }

    static int pastDeadline(void* self) {
        return Clock::now() > static_cast<const Connection*>(self)->deadline ? 1 : 0;
    }

    [[noreturn]] void fail(int code, std::string_view doing) const {
        if ((code & 0xff) == SQLITE_INTERRUPT) {
            throw std::runtime_error(fmt::format("{}: {}: cut off after running longer than {} ms",
                                                 file.name(), doing, statementLimit.count()));
        }
        sqlite::fail(db.get(), code, file, doing);
    }

    int step(sqlite3_stmt* statement) {
        deadline = Clock::now() + statementLimit;
        return sqlite3_step(statement);
    }

    void execute(const char* sql, std::string_view doing) {
        deadline = Clock::now() + statementLimit;
        const int code = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) fail(code, doing);
    }

    void rollBack() {
        if (sqlite3_get_autocommit(db.get())) return;
        deadline = Clock::now() + statementLimit;
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }

    // The first column of the first row, as text.
    std::string queryText(std::string_view sql) {
        Statement statement = prepare(db.get(), file, sql);
        const int code = step(statement.get());
        if (code != SQLITE_ROW) fail(code, "running \"" + std::string(sql) + "\"");
        const auto* text = sqlite3_column_text(statement.get(), 0);
        return text ? reinterpret_cast<const char*>(text) : "";
    }

    std::vector<SchemaEntry> schema() {
        Statement statement = prepare(
            db.get(), file,
            "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name, tbl_name");
        const auto column = [&](int index) {
            const auto* text = sqlite3_column_text(statement.get(), index);
            return std::string(text ? reinterpret_cast<const char*>(text) : "");
        };
        std::vector<SchemaEntry> entries;
        int code;
        while ((code = step(statement.get())) == SQLITE_ROW)
            entries.push_back({column(0), column(1), column(2), column(3)});
        if (code != SQLITE_DONE) fail(code, "reading the schema");
        return entries;
    }

    // What sqlite_schema holds in a log the game made, read from one made in memory just now.
    static std::vector<SchemaEntry> ourSchema(std::chrono::milliseconds statementLimit) {
        const auto reference = make({"analytics", ":memory:"},
                                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, statementLimit);
        reference->execute(createSchema, "creating the tables in memory");
        return reference->schema();
    }
};

std::unique_ptr<AnalyticsDatabase> AnalyticsDatabase::open(
    const fs::path& path, std::chrono::milliseconds statementLimit) {
    auto connection = Connection::make({"analytics", path},
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, statementLimit);
    const DatabaseFile& file = connection->file;

    const std::string check = connection->queryText("PRAGMA quick_check");
    if (check != "ok") throw NotOurDatabase(file.name() + ": the database is damaged: " + check);
    const std::vector<SchemaEntry> found = connection->schema();
    if (!found.empty()) {
        const std::string fileApplicationId = connection->queryText("PRAGMA application_id");
        if (fileApplicationId != std::to_string(applicationId)) {
            throw NotOurDatabase(file.name() +
                                 ": the database belongs to another program (application id " +
                                 fileApplicationId + ")");
        }
        checkSchema(file, found, Connection::ourSchema(statementLimit));
    }
    if (connection->queryText("PRAGMA journal_mode = WAL") != "wal") {
        throw std::runtime_error(file.name() +
                                 ": the file system does not allow SQLite's WAL mode");
    }
    connection->execute("PRAGMA synchronous = FULL", "setting synchronous = FULL");
    if (found.empty()) connection->execute(createSchema, "creating the tables");

    sqlite3* db = connection->db.get();
    connection->insertEvent = prepare(
        db, file, "INSERT INTO analytics_events (session, wall_time_ms, name) VALUES (?1, ?2, ?3)");
    connection->insertParameter = prepare(
        db, file, "INSERT INTO analytics_parameters (event_id, name, value) VALUES (?1, ?2, ?3)");
    return std::unique_ptr<AnalyticsDatabase>(new AnalyticsDatabase(std::move(connection)));
}

AnalyticsDatabase::AnalyticsDatabase(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

AnalyticsDatabase::~AnalyticsDatabase() = default;

void AnalyticsDatabase::write(const std::string& session, std::span<const StampedEvent> events) {
    if (events.empty()) return;
    Connection& connection = *connection_;
    sqlite3* db = connection.db.get();
    sqlite3_stmt* insertEvent = connection.insertEvent.get();
    sqlite3_stmt* insertParameter = connection.insertParameter.get();
    connection.execute("BEGIN IMMEDIATE", "starting a transaction");
    try {
        for (const StampedEvent& stamped : events) {
            {
                Use use(insertEvent);
                int code = bindText(insertEvent, 1, session);
                if (code == SQLITE_OK)
                    code = sqlite3_bind_int64(insertEvent, 2, stamped.wallTimeMs);
                if (code == SQLITE_OK) code = bindText(insertEvent, 3, stamped.event.name);
                if (code == SQLITE_OK) code = connection.step(insertEvent);
                if (code != SQLITE_DONE) connection.fail(code, "writing an event");
            }
            const sqlite3_int64 eventId = sqlite3_last_insert_rowid(db);
            for (const auto& [name, value] : stamped.event.parameters) {
                Use use(insertParameter);
                int code = sqlite3_bind_int64(insertParameter, 1, eventId);
                if (code == SQLITE_OK) code = bindText(insertParameter, 2, name);
                if (code == SQLITE_OK) code = sqlite3_bind_int(insertParameter, 3, value);
                if (code == SQLITE_OK) code = connection.step(insertParameter);
                if (code != SQLITE_DONE) connection.fail(code, "writing a parameter");
            }
        }
        connection.execute("COMMIT", "committing");
    } catch (...) {
        connection.rollBack();
        throw;
    }
}

}  // namespace kv
