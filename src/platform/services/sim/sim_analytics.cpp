#include "platform/services/sim/sim_analytics.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <random>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/store/damaged_file.h"
#include "platform/store/sqlite/sqlite_handles.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using sqlite::bindText;
using sqlite::DatabaseFile;
using sqlite::fail;
using sqlite::NotOurDatabase;
using sqlite::prepare;
using sqlite::Statement;
using sqlite::Use;

// Marks the file as an analytics database of ours ("KRVA"); createSchema writes it as a
// literal, since a pragma takes no bound parameters.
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

// A second game instance may hold the write lock for a moment; wait that long before failing.
constexpr int busyTimeoutMs = 1000;

// The first column of the first row, as text.
std::string queryText(sqlite3* db, const DatabaseFile& file, std::string_view sql) {
    Statement statement = prepare(db, file, sql);
    const int code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) fail(db, code, file, "running \"" + std::string(sql) + "\"");
    const auto* text = sqlite3_column_text(statement.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void execute(sqlite3* db, const DatabaseFile& file, const char* sql, std::string_view doing) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) fail(db, code, file, doing);
}

std::string newSessionId() {
    std::random_device entropy;
    const std::uint64_t high = entropy();
    const std::uint64_t low = entropy();
    return fmt::format("{:016x}", (high << 32) | (low & 0xffffffffu));
}

std::int64_t wallTimeMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

struct SimAnalytics::Database {
    DatabaseFile file;
    sqlite::Database db;  // declared before the statements so it is closed after they are finalized
    Statement insertEvent;
    Statement insertParameter;

    static std::unique_ptr<Database> open(const fs::path& path) {
        const DatabaseFile file{"analytics", path};
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(path.c_str(), &raw,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite::Database db(raw);
        if (!db) throw std::runtime_error(file.name() + ": out of memory");
        if (opened != SQLITE_OK) fail(db.get(), opened, file, "opening");
        sqlite3_extended_result_codes(db.get(), 1);
        sqlite3_busy_timeout(db.get(), busyTimeoutMs);

        const std::string check = queryText(db.get(), file, "PRAGMA quick_check");
        if (check != "ok") {
            throw NotOurDatabase(file.name() + ": the database is damaged: " + check);
        }
        const bool empty = queryText(db.get(), file, "SELECT count(*) FROM sqlite_schema") == "0";
        const std::string fileApplicationId = queryText(db.get(), file, "PRAGMA application_id");
        if (!empty && fileApplicationId != std::to_string(applicationId)) {
            throw NotOurDatabase(file.name() +
                                 ": the database belongs to another program (application id " +
                                 fileApplicationId + ")");
        }
        if (queryText(db.get(), file, "PRAGMA journal_mode = WAL") != "wal") {
            throw std::runtime_error(file.name() +
                                     ": the file system does not allow SQLite's WAL mode");
        }
        execute(db.get(), file, "PRAGMA synchronous = FULL", "setting synchronous = FULL");
        if (empty) execute(db.get(), file, createSchema, "creating the tables");

        auto database = std::make_unique<Database>();
        database->file = file;
        database->insertEvent = prepare(
            db.get(), file,
            "INSERT INTO analytics_events (session, wall_time_ms, name) VALUES (?1, ?2, ?3)");
        database->insertParameter =
            prepare(db.get(), file,
                    "INSERT INTO analytics_parameters (event_id, name, value) VALUES (?1, ?2, ?3)");
        database->db = std::move(db);
        return database;
    }

    // One transaction: the event's row and its parameters' rows, or nothing.
    void write(const std::string& session, const WaitingEvent& waiting) {
        sqlite3* connection = db.get();
        execute(connection, file, "BEGIN IMMEDIATE", "starting a transaction");
        try {
            {
                Use use(insertEvent.get());
                int code = bindText(insertEvent.get(), 1, session);
                if (code == SQLITE_OK)
                    code = sqlite3_bind_int64(insertEvent.get(), 2, waiting.wallTimeMs);
                if (code == SQLITE_OK) code = bindText(insertEvent.get(), 3, waiting.event.name);
                if (code == SQLITE_OK) code = sqlite3_step(insertEvent.get());
                if (code != SQLITE_DONE) fail(connection, code, file, "writing an event");
            }
            const sqlite3_int64 eventId = sqlite3_last_insert_rowid(connection);
            for (const auto& [name, value] : waiting.event.parameters) {
                Use use(insertParameter.get());
                int code = sqlite3_bind_int64(insertParameter.get(), 1, eventId);
                if (code == SQLITE_OK) code = bindText(insertParameter.get(), 2, name);
                if (code == SQLITE_OK) code = sqlite3_bind_int(insertParameter.get(), 3, value);
                if (code == SQLITE_OK) code = sqlite3_step(insertParameter.get());
                if (code != SQLITE_DONE) fail(connection, code, file, "writing a parameter");
            }
            execute(connection, file, "COMMIT", "committing");
        } catch (...) {
            sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
};

SimAnalytics::SimAnalytics(fs::path file) : file_(std::move(file)), sessionId_(newSessionId()) {
    std::lock_guard lock(mutex_);
    openDatabase();
}

SimAnalytics::~SimAnalytics() {
    std::lock_guard lock(mutex_);
    if (!waiting_.empty()) {
        log(LogLevel::error, "analytics {}: {} events could not be written and are lost",
            file_.string(), waiting_.size());
    }
}

void SimAnalytics::customEvent(const std::string& name, const EventParameters& parameters) {
    std::lock_guard lock(mutex_);
    thisRun_.push_back({name, parameters});
    waiting_.push_back({thisRun_.back(), wallTimeMs()});
    writeWaiting();
}

void SimAnalytics::levelStart(int level) {
    customEvent("level_start", {{"level_index", level}});
}

void SimAnalytics::levelComplete(int level) {
    customEvent("level_complete", {{"level_index", level}});
}

void SimAnalytics::levelFail(int level) {
    customEvent("level_fail", {{"level_index", level}});
}

std::vector<SimAnalytics::Event> SimAnalytics::eventsThisRun() const {
    std::lock_guard lock(mutex_);
    return thisRun_;
}

std::size_t SimAnalytics::waitingCount() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

bool SimAnalytics::openDatabase() {
    try {
        try {
            database_ = Database::open(file_);
        } catch (const NotOurDatabase& damaged) {
            const fs::path aside = moveDamagedFileAside(file_);
            log(LogLevel::warn,
                "{}; not an analytics database, so it was moved to {} and a new one started",
                damaged.what(), aside.string());
            database_ = Database::open(file_);
        }
        return true;
    } catch (const std::exception& error) {
        if (!failing_)
            log(LogLevel::error, "{}; events wait in memory until it opens", error.what());
        failing_ = true;
        return false;
    }
}

void SimAnalytics::writeWaiting() {
    if (!database_ && !openDatabase()) return;
    while (!waiting_.empty()) {
        try {
            database_->write(sessionId_, waiting_.front());
        } catch (const std::exception& error) {
            if (!failing_) {
                log(LogLevel::error, "{}; events wait in memory until a write succeeds",
                    error.what());
            }
            failing_ = true;
            // The next event opens the file afresh, in case it was moved or replaced.
            database_.reset();
            return;
        }
        waiting_.pop_front();
    }
    if (failing_) log(LogLevel::info, "analytics {}: writing again", file_.string());
    failing_ = false;
}

}  // namespace kv
