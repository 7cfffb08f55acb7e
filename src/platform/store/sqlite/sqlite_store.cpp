#include "platform/store/sqlite/sqlite_store.h"

#include "platform/core/log.h"
#include "platform/store/companion_files.h"
#include "platform/store/damaged_file.h"
#include "platform/store/sqlite/sqlite_handles.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace kv {
namespace {

namespace fs = std::filesystem;
using sqlite::bindText;
using sqlite::Database;
using sqlite::DatabaseFile;
using sqlite::describe;
using sqlite::fail;
using sqlite::NotOurDatabase;
using sqlite::prepare;
using sqlite::Statement;
using sqlite::Use;

// Marks the file as a store of ours ("KRVN"); createSchema writes it as a literal, since a
// pragma takes no bound parameters.
constexpr int applicationId = 0x4B52564E;
static_assert(applicationId == 1263687246);

constexpr const char* createSchema = R"sql(
BEGIN;
CREATE TABLE saved_keys (
    key TEXT PRIMARY KEY NOT NULL,
    int_value INTEGER,
    text_value TEXT,
    CHECK ((int_value IS NULL) <> (text_value IS NULL))
) STRICT, WITHOUT ROWID;
PRAGMA application_id = 1263687246;
COMMIT;
)sql";

// Columns of saved_keys as pragma_table_info reports them: name, declared type, primary key.
struct Column {
    std::string_view name;
    std::string_view type;
    int primaryKey;
};
constexpr std::array<Column, 3> ourColumns{{
    {"key", "TEXT", 1},
    {"int_value", "INTEGER", 0},
    {"text_value", "TEXT", 0},
}};

// The one entry of sqlite_schema in a store, as needsSchema reads it.
constexpr const char* ourTable = "table \"saved_keys\" on saved_keys";

// Opening and closing may wait on another program's lock for a while; a write in the frame only
// for a moment, since a write it cannot make is kept and tried again.
constexpr int openBusyTimeoutMs = 1000;
constexpr int writeBusyTimeoutMs = 5;

// Failures that pass (a lock, a full disk, a failing device): the write is kept and tried again.
// Any other (a constraint) refuses that write for good.
bool passes(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_NOMEM:
        case SQLITE_PROTOCOL:
            return true;
        default:
            return false;
    }
}

// Runs a statement with no parameters and returns the first column of every row as text.
std::vector<std::string> queryTexts(sqlite3* db, const DatabaseFile& file, std::string_view sql) {
    Statement statement = prepare(db, file, sql);
    std::vector<std::string> rows;
    int code;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement.get(), 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    if (code != SQLITE_DONE) fail(db, code, file, "running \"" + std::string(sql) + "\"");
    return rows;
}

int queryInt(sqlite3* db, const DatabaseFile& file, std::string_view sql) {
    Statement statement = prepare(db, file, sql);
    const int code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) fail(db, code, file, "running \"" + std::string(sql) + "\"");
    return sqlite3_column_int(statement.get(), 0);
}

// Only reads: a file that turns out not to be ours must be moved aside exactly as it was found.
// Returns true when the database is empty and the table still has to be created.
bool needsSchema(sqlite3* db, const DatabaseFile& file) {
    const auto problems = queryTexts(db, file, "PRAGMA quick_check");
    if (problems.size() != 1 || problems[0] != "ok") {
        throw NotOurDatabase(file.name() + ": the database is damaged: " +
                             (problems.empty() ? std::string("no check result") : problems[0]));
    }
    const int fileApplicationId = queryInt(db, file, "PRAGMA application_id");
    if (fileApplicationId != 0 && fileApplicationId != applicationId) {
        throw NotOurDatabase(file.name() +
                             ": the database belongs to another program (application id " +
                             std::to_string(fileApplicationId) + ")");
    }
    // The store's one table is all it ever creates (a WITHOUT ROWID table keeps its primary
    // key in the table itself, so there is no index of its own). Anything else, a trigger above
    // all, would run inside the game's writes, so a file holding more is not ours.
    const auto schema = queryTexts(
        db, file, "SELECT type || ' \"' || name || '\" on ' || tbl_name FROM sqlite_schema");
    if (schema.empty()) return true;
    for (const std::string& entry : schema) {
        if (entry != ourTable) {
            throw NotOurDatabase(file.name() + ": the database holds " + entry +
                                 ", but a store of saved keys holds only " + ourTable);
        }
    }

    // table_xinfo, unlike table_info, also lists generated and hidden columns.
    Statement columns = prepare(db, file,
                                "SELECT name, type, pk FROM pragma_table_xinfo('saved_keys') "
                                "ORDER BY cid");
    std::vector<std::tuple<std::string, std::string, int>> found;
    int code;
    while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const auto* name = sqlite3_column_text(columns.get(), 0);
        const auto* type = sqlite3_column_text(columns.get(), 1);
        found.emplace_back(name ? reinterpret_cast<const char*>(name) : "",
                           type ? reinterpret_cast<const char*>(type) : "",
                           sqlite3_column_int(columns.get(), 2));
    }
    if (code != SQLITE_DONE) fail(db, code, file, "reading the table's columns");
    const bool sameColumns = std::equal(found.begin(), found.end(), ourColumns.begin(),
                                        ourColumns.end(), [](const auto& have, const Column& want) {
                                            return std::get<0>(have) == want.name &&
                                                   std::get<1>(have) == want.type &&
                                                   std::get<2>(have) == want.primaryKey;
                                        });
    if (fileApplicationId != applicationId || !sameColumns) {
        throw NotOurDatabase(file.name() +
                             ": the database has no saved_keys table of the expected shape");
    }
    return false;
}

// `what` is "the file" or the companion file that cannot be written.
void warnNothingLasts(const DatabaseFile& file, const std::string& what, int error) {
    kv::log(LogLevel::warn,
            "{}: {} cannot be written ({}), so the game runs but nothing it saves lasts until it "
            "can be",
            file.name(), what, std::strerror(error));
}

// SQLite makes the companion files with the permissions the database has then, so a game run
// while the player's file was read-only leaves read-only companions behind, and they would refuse
// every write after the player made the file writable again. They are given the database's
// permissions back; what stays unwritable is said at once rather than at the first lost write.
void readyForWrites(const DatabaseFile& file) {
    if (::access(file.path.c_str(), W_OK) != 0) {
        // Any other failure (a link to nowhere) is the open's to report.
        if (errno == EACCES || errno == EROFS) warnNothingLasts(file, "the file", errno);
        return;
    }
    struct stat database {};
    if (::stat(file.path.c_str(), &database) != 0) return;
    for (const auto suffix : companionSuffixes) {
        const fs::path companion = companionFile(file.path, suffix);
        if (::access(companion.c_str(), F_OK) != 0 || ::access(companion.c_str(), W_OK) == 0)
            continue;
        if (::chmod(companion.c_str(), database.st_mode & 07777) != 0)
            warnNothingLasts(file, "its companion " + companion.string(), errno);
    }
}

}  // namespace

// A write not yet on disk: the key's new value, or none for a delete.
struct PendingWrite {
    std::string key;
    std::optional<std::variant<int, std::string>> value;
};

struct SqliteStore::Connection {
    DatabaseFile file;
    Database db;  // declared before the statements so it is closed after they are finalized
    Statement read;
    Statement write;
    Statement erase;
    std::vector<PendingWrite> pending;  // in the order of each key's last write
    bool behind = false;                // the failure to save has been logged

    void logError(std::string_view doing, std::string_view key, int code) const {
        kv::log(LogLevel::error, "{}: {} \"{}\" failed: {}", file.name(), doing, key,
                describe(db.get(), code));
    }

    const PendingWrite* pendingFor(std::string_view key) const {
        const auto found = std::find_if(pending.begin(), pending.end(),
                                        [&](const PendingWrite& w) { return w.key == key; });
        return found == pending.end() ? nullptr : &*found;
    }

    // The latest write of a key replaces any earlier one still pending.
    void add(std::string_view key, std::optional<std::variant<int, std::string>> value) {
        std::erase_if(pending, [&](const PendingWrite& w) { return w.key == key; });
        pending.push_back({std::string(key), std::move(value)});
    }
    void keep(std::string_view key, std::optional<std::variant<int, std::string>> value) {
        add(key, std::move(value));
        flush();
    }

    // One write, inside the transaction flush() holds.
    int apply(const PendingWrite& w) {
        sqlite3_stmt* statement = w.value ? write.get() : erase.get();
        Use use(statement);
        int code = bindText(statement, 1, w.key);
        if (code == SQLITE_OK && w.value) {
            const int* number = std::get_if<int>(&*w.value);
            code = number ? sqlite3_bind_int(statement, 2, *number)
                          : bindText(statement, 3, std::get<std::string>(*w.value));
        }
        return code == SQLITE_OK ? sqlite3_step(statement) : code;
    }

    // Makes every pending write and then `group` in one transaction; true when all of it is on
    // disk. A failure that passes keeps the pending writes and drops the group. A pending write
    // refused for good is dropped alone; a write of the group refused for good drops the whole
    // group, and the pending writes are made without it.
    bool flush(std::span<const PendingWrite> group = {}) {
        if (pending.empty() && group.empty()) return true;
        int code = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return fallBehind(code, group.size());
        for (auto w = pending.begin(); w != pending.end();) {
            code = apply(*w);
            if (code == SQLITE_DONE) {
                ++w;
                continue;
            }
            if (passes(code)) return fallBehind(code, group.size());
            logError(w->value ? "writing" : "deleting", w->key, code);
            w = pending.erase(w);
        }
        for (const PendingWrite& w : group) {
            code = apply(w);
            if (code == SQLITE_DONE) continue;
            if (passes(code)) return fallBehind(code, group.size());
            logError("writing", w.key, code);
            return refuseGroup(group.size());
        }
        code = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return fallBehind(code, group.size());
        pending.clear();
        if (behind) kv::log(LogLevel::info, "{}: the kept writes are saved", file.name());
        behind = false;
        return true;
    }

    // The writes of the group already made in this transaction are undone with the rest, and the
    // pending writes are made again without it.
    bool refuseGroup(std::size_t groupWrites) {
        if (!sqlite3_get_autocommit(db.get()))
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        kv::log(LogLevel::error, "{}: so none of the {} writes of its group are saved", file.name(),
                groupWrites);
        flush();
        return false;
    }

    // Undoes the transaction: the pending writes are kept and tried again, a group is dropped.
    bool fallBehind(int code, std::size_t groupWrites) {
        if (groupWrites > 0)
            kv::log(LogLevel::error,
                    "{}: cannot save for now, so none of the {} writes made together are saved: {}",
                    file.name(), groupWrites, describe(db.get(), code));
        if (!pending.empty() && !behind)
            kv::log(LogLevel::error,
                    "{}: cannot save for now, so {} writes are kept and tried again: {}",
                    file.name(), pending.size(), describe(db.get(), code));
        behind = behind || !pending.empty();
        if (!sqlite3_get_autocommit(db.get()))
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    static std::unique_ptr<Connection> open(const fs::path& path);
};

std::unique_ptr<SqliteStore::Connection> SqliteStore::Connection::open(const fs::path& path) {
    const DatabaseFile file{"saved keys", path};
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (!db) throw std::runtime_error(file.name() + ": out of memory");
    if (opened != SQLITE_OK) fail(db.get(), opened, file, "opening");
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), openBusyTimeoutMs);

    const bool empty = needsSchema(db.get(), file);

    const auto mode = queryTexts(db.get(), file, "PRAGMA journal_mode = WAL");
    if (mode.size() != 1 || mode[0] != "wal") {
        throw std::runtime_error(file.name() +
                                 ": the file system does not allow SQLite's WAL mode");
    }
    const int synchronous =
        sqlite3_exec(db.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (synchronous != SQLITE_OK) fail(db.get(), synchronous, file, "setting synchronous = FULL");
    if (empty) {
        const int created = sqlite3_exec(db.get(), createSchema, nullptr, nullptr, nullptr);
        if (created != SQLITE_OK) fail(db.get(), created, file, "creating the table");
    }

    auto connection = std::make_unique<Connection>();
    connection->file = file;
    connection->read =
        prepare(db.get(), file, "SELECT int_value, text_value FROM saved_keys WHERE key = ?1");
    connection->write = prepare(
        db.get(), file,
        "INSERT OR REPLACE INTO saved_keys (key, int_value, text_value) VALUES (?1, ?2, ?3)");
    connection->erase = prepare(db.get(), file, "DELETE FROM saved_keys WHERE key = ?1");
    sqlite3_busy_timeout(db.get(), writeBusyTimeoutMs);
    connection->db = std::move(db);
    return connection;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file) {
    if (fs::exists(fs::symlink_status(file))) {
        readyForWrites({"saved keys", file});
        try {
            return std::unique_ptr<SqliteStore>(new SqliteStore(Connection::open(file)));
        } catch (const NotOurDatabase& damaged) {
            fs::path aside;
            try {
                aside = moveDamagedFileAside(file);
            } catch (const std::runtime_error& error) {
                throw std::runtime_error("saved keys " + std::string(error.what()));
            }
            kv::log(LogLevel::warn,
                    "{}; not a readable store, so it was moved to {} and an empty store started",
                    damaged.what(), aside.string());
        }
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(Connection::open(file)));
}

SqliteStore::SqliteStore(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

SqliteStore::~SqliteStore() {
    if (connection_->pending.empty()) return;
    sqlite3_busy_timeout(connection_->db.get(), openBusyTimeoutMs);
    connection_->flush();
    for (const PendingWrite& lost : connection_->pending)
        kv::log(LogLevel::error, "{}: closed before \"{}\" could be saved",
                connection_->file.name(), lost.key);
}

bool SqliteStore::savesPending() const {
    return !connection_->pending.empty();
}

void SqliteStore::retryPending() {
    connection_->flush();
}

int SqliteStore::getInt(std::string_view key) {
    if (const PendingWrite* kept = connection_->pendingFor(key)) {
        const int* number = kept->value ? std::get_if<int>(&*kept->value) : nullptr;
        return number ? *number : 0;
    }
    sqlite3_stmt* statement = connection_->read.get();
    Use use(statement);
    int code = bindText(statement, 1, key);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    if (code == SQLITE_ROW) return sqlite3_column_int(statement, 0);
    if (code != SQLITE_DONE) connection_->logError("reading", key, code);
    return 0;
}

void SqliteStore::setInt(std::string_view key, int value) {
    connection_->keep(key, value);
}

std::string SqliteStore::getText(std::string_view key) {
    if (const PendingWrite* kept = connection_->pendingFor(key)) {
        const std::string* text = kept->value ? std::get_if<std::string>(&*kept->value) : nullptr;
        return text ? *text : std::string();
    }
    sqlite3_stmt* statement = connection_->read.get();
    Use use(statement);
    int code = bindText(statement, 1, key);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 1);
        if (!text) return {};
        return std::string(reinterpret_cast<const char*>(text),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
    }
    if (code != SQLITE_DONE) connection_->logError("reading", key, code);
    return {};
}

void SqliteStore::setText(std::string_view key, std::string_view value) {
    connection_->keep(key, std::string(value));
}

bool SqliteStore::setIntsTogether(std::span<const IntWrite> writes) {
    std::vector<PendingWrite> group;
    group.reserve(writes.size());
    for (const IntWrite& write : writes) group.push_back({std::string(write.key), write.value});
    return connection_->flush(group);
}

void SqliteStore::deleteKey(std::string_view key) {
    connection_->keep(key, std::nullopt);
}

}  // namespace kv
