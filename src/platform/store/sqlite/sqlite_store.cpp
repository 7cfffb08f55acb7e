#include "platform/store/sqlite/sqlite_store.h"

#include "platform/core/kept_writes.h"
#include "platform/core/log.h"
#include "platform/store/companion_files.h"
#include "platform/store/damaged_file.h"
#include "platform/store/int_sum.h"
#include "platform/store/sqlite/sqlite_handles.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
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
using sqlite::Unavailable;
using sqlite::Use;

using StoredValue = std::variant<int, std::string>;
using Snapshot = std::map<std::string, StoredValue, std::less<>>;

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
        // A link in a companion's place is never followed to another file's permissions.
        struct stat found {};
        if (::lstat(companion.c_str(), &found) != 0 || !S_ISREG(found.st_mode) ||
            ::access(companion.c_str(), W_OK) == 0)
            continue;
        if (::chmod(companion.c_str(), database.st_mode & 07777) != 0)
            warnNothingLasts(file, "its companion " + companion.string(), errno);
    }
}

// The form of the file's path SQLite takes as an address, in which '%', '?' and '#' mean more.
std::string fileAddress(const fs::path& path) {
    std::string address = "file:";
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            std::array<char, 4> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "%%%02X", static_cast<unsigned char>(c));
            address += escaped.data();
        } else {
            address += c;
        }
    }
    return address + "?immutable=1";
}

// What can be read of a file that cannot be opened as a store: its keys as the file itself holds
// them, read past any lock and without the write-ahead log (which only an open store can read),
// so possibly older than the store; nothing when even that fails, or fails part way.
Snapshot readWhatCanBeRead(const DatabaseFile& file) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(fileAddress(file.path).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const Database db(raw);
    if (opened != SQLITE_OK) return {};
    sqlite3_stmt* rawStatement = nullptr;
    constexpr std::string_view everything = "SELECT key, int_value, text_value FROM saved_keys";
    if (sqlite3_prepare_v2(db.get(), everything.data(), static_cast<int>(everything.size()),
                           &rawStatement, nullptr) != SQLITE_OK)
        return {};
    const Statement statement(rawStatement);
    Snapshot snapshot;
    int code;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const auto* key = sqlite3_column_text(statement.get(), 0);
        if (!key) continue;
        const auto* text = sqlite3_column_text(statement.get(), 2);
        snapshot.emplace(
            reinterpret_cast<const char*>(key),
            text ? StoredValue(std::string(
                       reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 2))))
                 : StoredValue(sqlite3_column_int(statement.get(), 1)));
    }
    if (code != SQLITE_DONE) return {};
    return snapshot;
}

int intOf(const std::optional<StoredValue>& value) {
    const int* number = value ? std::get_if<int>(&*value) : nullptr;
    return number ? *number : 0;
}

std::string textOf(const std::optional<StoredValue>& value) {
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : std::string();
}

}  // namespace

// A write not yet on disk: the key's new value, or none for a delete; or an amount to add to the
// integer the file holds when it lands.
struct PendingWrite {
    std::string key;
    std::optional<StoredValue> value;
    bool adds = false;
};

struct SqliteStore::Connection {
    DatabaseFile file;
    Database db;  // null until the file opens; declared before the statements, closed after them
    Statement read;
    Statement write;
    Statement erase;
    std::vector<PendingWrite> pending;  // in the order of each key's last write
    bool behind = false;                // the failure to save has been logged
    int retryBusyTimeoutMs = writeBusyTimeoutMs;
    // Until the file opens: what could be read of it, and why it is not open.
    Snapshot snapshot;
    std::string shutBecause;
    // Opened after the start: the writes kept meanwhile are checked against the file first.
    bool openedLate = false;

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
    void add(std::string_view key, std::optional<StoredValue> value, bool adds = false) {
        std::erase_if(pending, [&](const PendingWrite& w) { return w.key == key; });
        pending.push_back({std::string(key), std::move(value), adds});
    }
    void keep(std::string_view key, std::optional<StoredValue> value) {
        add(key, std::move(value));
        flush();
    }
    // An addition after a value still pending gives a value; after another addition, their sum.
    void keepAddition(std::string_view key, int amount) {
        const PendingWrite* kept = pendingFor(key);
        if (kept && !kept->adds) return keep(key, wrappingSum(intOf(kept->value), amount));
        add(key, wrappingSum(kept ? intOf(kept->value) : 0, amount), true);
        flush();
    }

    // The key's value as the file holds it now: SQLITE_OK, or the code of the failed read.
    int stored(std::string_view key, std::optional<StoredValue>& value) {
        Use use(read.get());
        int code = bindText(read.get(), 1, key);
        if (code == SQLITE_OK) code = sqlite3_step(read.get());
        value.reset();
        if (code == SQLITE_DONE) return SQLITE_OK;
        if (code != SQLITE_ROW) return code;
        if (const auto* text = sqlite3_column_text(read.get(), 1)) {
            value = std::string(reinterpret_cast<const char*>(text),
                                static_cast<std::size_t>(sqlite3_column_bytes(read.get(), 1)));
        } else {
            value = sqlite3_column_int(read.get(), 0);
        }
        return SQLITE_OK;
    }

    // What a read gives when no write of the key is pending: the file, or, while it is not open,
    // what could be read of it. A failed read gives the absent value.
    std::optional<StoredValue> storedForReading(std::string_view key) {
        if (!db) {
            const auto found = snapshot.find(key);
            if (found == snapshot.end()) return std::nullopt;
            return found->second;
        }
        std::optional<StoredValue> value;
        if (const int code = stored(key, value); code != SQLITE_OK) logError("reading", key, code);
        return value;
    }

    std::optional<StoredValue> current(std::string_view key) {
        const PendingWrite* kept = pendingFor(key);
        if (kept && !kept->adds) return kept->value;
        std::optional<StoredValue> value = storedForReading(key);
        if (kept) value = StoredValue(wrappingSum(intOf(value), intOf(kept->value)));
        return value;
    }

    // One write, inside the transaction flush() holds.
    int apply(const PendingWrite& w) {
        std::optional<StoredValue> value = w.value;
        if (w.adds) {
            std::optional<StoredValue> before;
            if (const int code = stored(w.key, before); code != SQLITE_OK) return code;
            value = wrappingSum(intOf(before), intOf(w.value));
        }
        sqlite3_stmt* statement = value ? write.get() : erase.get();
        Use use(statement);
        int code = bindText(statement, 1, w.key);
        if (code == SQLITE_OK && value) {
            const int* number = std::get_if<int>(&*value);
            code = number ? sqlite3_bind_int(statement, 2, *number)
                          : bindText(statement, 3, std::get<std::string>(*value));
        }
        return code == SQLITE_OK ? sqlite3_step(statement) : code;
    }

    // The writes kept while the file could not be opened were made on what could be read of it. A
    // key the file now holds otherwise (what was read was older, or another program wrote it
    // meanwhile) keeps the file's value, so the file never loses what it held to a write made
    // without it; amounts added meanwhile are added to the file's values. SQLITE_OK, or the code
    // of a failed read.
    int dropWritesOverWhatWasNotRead() {
        for (auto w = pending.begin(); w != pending.end();) {
            if (w->adds) {
                ++w;
                continue;
            }
            std::optional<StoredValue> now;
            if (const int code = stored(w->key, now); code != SQLITE_OK) return code;
            const auto found = snapshot.find(w->key);
            const std::optional<StoredValue> read =
                found == snapshot.end() ? std::nullopt : std::optional<StoredValue>(found->second);
            if (now == read) {
                ++w;
                continue;
            }
            kv::log(LogLevel::warn,
                    "{}: \"{}\" was written while the file could not be opened, but the file holds "
                    "another value than the game read, so the file's value is kept",
                    file.name(), w->key);
            w = pending.erase(w);
        }
        return SQLITE_OK;
    }

    // Makes every pending write and then the writes `decide` returns, in one transaction with the
    // reads it makes; true when all of it is on disk. A failure that passes keeps the pending
    // writes and drops the decided ones. A pending write refused for good is dropped alone; a
    // decided write refused for good drops them all, and the pending writes are made without them.
    bool flush(const IntChange* decide = nullptr) {
        if (pending.empty() && !decide && db && !openedLate) return true;
        if (!opened()) return fallBehind(shutBecause, decide != nullptr);
        int code = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return fallBehind(code, decide);
        if (openedLate && (code = dropWritesOverWhatWasNotRead()) != SQLITE_OK)
            return fallBehind(code, decide);
        for (auto w = pending.begin(); w != pending.end();) {
            code = apply(*w);
            if (code == SQLITE_DONE) {
                ++w;
                continue;
            }
            if (passes(code)) return fallBehind(code, decide);
            logError(w->value ? "writing" : "deleting", w->key, code);
            w = pending.erase(w);
        }
        if (decide && !makeDecided(*decide)) return false;
        code = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return fallBehind(code, decide);
        kv::noteKeptWrite();
        pending.clear();
        snapshot.clear();
        openedLate = false;
        if (behind) kv::log(LogLevel::info, "{}: the kept writes are saved", file.name());
        behind = false;
        return true;
    }

    // Inside flush's transaction: reads for `decide`, then its writes. False when the transaction
    // was given up.
    bool makeDecided(const IntChange& decide) {
        int failedRead = SQLITE_OK;
        std::string failedKey;
        const std::vector<IntWrite> writes = decide([&](std::string_view key) {
            std::optional<StoredValue> value;
            const int code = stored(key, value);
            if (code != SQLITE_OK && failedRead == SQLITE_OK) {
                failedRead = code;
                failedKey = key;
            }
            return intOf(value);
        });
        if (failedRead != SQLITE_OK) {
            if (passes(failedRead)) return fallBehind(failedRead, &decide);
            logError("reading", failedKey, failedRead);
            return refuseGroup();
        }
        for (const IntWrite& write : writes) {
            const int code = apply({std::string(write.key), write.value});
            if (code == SQLITE_DONE) continue;
            if (passes(code)) return fallBehind(code, &decide);
            logError("writing", write.key, code);
            return refuseGroup();
        }
        return true;
    }

    // The writes made together already made in this transaction are undone with the rest, and
    // the pending writes are made again without them.
    bool refuseGroup() {
        if (!sqlite3_get_autocommit(db.get()))
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        kv::log(LogLevel::error, "{}: so none of the writes made together with it are saved",
                file.name());
        flush();
        return false;
    }

    bool fallBehind(int code, const IntChange* decide) {
        return fallBehind(describe(db.get(), code), decide != nullptr);
    }
    // Undoes the transaction: the pending writes are kept and tried again, a group is dropped.
    bool fallBehind(const std::string& why, bool group) {
        if (group)
            kv::log(LogLevel::error,
                    "{}: cannot save for now, so none of the writes made together are saved: {}",
                    file.name(), why);
        if (!pending.empty() && !behind)
            kv::log(LogLevel::error,
                    "{}: cannot save for now, so {} writes are kept and tried again: {}",
                    file.name(), pending.size(), why);
        behind = behind || !pending.empty();
        if (db && !sqlite3_get_autocommit(db.get()))
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    // Opens the file as a store, with a file that is not one moved aside and an empty store started
    // in its place. Throws Unavailable while the file cannot be opened for now.
    void connectOrStartAgain(int busyTimeoutMs) {
        if (fs::exists(fs::symlink_status(file.path))) {
            try {
                return connect(busyTimeoutMs);
            } catch (const NotOurDatabase& damaged) {
                fs::path aside;
                try {
                    aside = moveDamagedFileAside(file.path);
                } catch (const std::runtime_error& error) {
                    throw std::runtime_error("saved keys " + std::string(error.what()));
                }
                kv::log(LogLevel::warn,
                        "{}; not a readable store, so it was moved to {} and an empty store "
                        "started",
                        damaged.what(), aside.string());
            }
        }
        connect(busyTimeoutMs);
    }

    // A store that could not be opened at the start runs on what could be read of the file.
    void startShut(const std::string& why) {
        shutBecause = why;
        snapshot = readWhatCanBeRead(file);
        kv::log(LogLevel::warn,
                "{}; the game starts with the {} keys that could be read from the file and saves "
                "nothing until it opens",
                why, snapshot.size());
    }

    // True once the file is open; tries to open it while it is not.
    bool opened() {
        if (db) return true;
        try {
            connectOrStartAgain(retryBusyTimeoutMs);
        } catch (const std::runtime_error& failure) {
            shutBecause = failure.what();
            return false;
        }
        kv::log(LogLevel::info, "{}: the file opens now", file.name());
        openedLate = true;
        return true;
    }

    void connect(int busyTimeoutMs);
};

void SqliteStore::Connection::connect(int busyTimeoutMs) {
    Database opening = openOwnDatabase(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_extended_result_codes(opening.get(), 1);
    sqlite3_busy_timeout(opening.get(), busyTimeoutMs);

    const bool empty = needsSchema(opening.get(), file);

    const auto mode = queryTexts(opening.get(), file, "PRAGMA journal_mode = WAL");
    if (mode.size() != 1 || mode[0] != "wal") {
        throw std::runtime_error(file.name() +
                                 ": the file system does not allow SQLite's WAL mode");
    }
    const int synchronous =
        sqlite3_exec(opening.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (synchronous != SQLITE_OK)
        fail(opening.get(), synchronous, file, "setting synchronous = FULL");
    if (empty) {
        const int created = sqlite3_exec(opening.get(), createSchema, nullptr, nullptr, nullptr);
        if (created != SQLITE_OK) fail(opening.get(), created, file, "creating the table");
    }

    Statement reading =
        prepare(opening.get(), file, "SELECT int_value, text_value FROM saved_keys WHERE key = ?1");
    Statement writing = prepare(
        opening.get(), file,
        "INSERT OR REPLACE INTO saved_keys (key, int_value, text_value) VALUES (?1, ?2, ?3)");
    Statement erasing = prepare(opening.get(), file, "DELETE FROM saved_keys WHERE key = ?1");
    sqlite3_busy_timeout(opening.get(), writeBusyTimeoutMs);
    db = std::move(opening);
    read = std::move(reading);
    write = std::move(writing);
    erase = std::move(erasing);
}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file) {
    auto connection = std::make_unique<Connection>();
    connection->file = {"saved keys", file};
    if (fs::exists(fs::symlink_status(file))) readyForWrites(connection->file);
    try {
        connection->connectOrStartAgain(openBusyTimeoutMs);
    } catch (const Unavailable& failure) {
        connection->startShut(failure.what());
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(connection)));
}

SqliteStore::SqliteStore(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

SqliteStore::~SqliteStore() {
    if (connection_->pending.empty()) return;
    connection_->retryBusyTimeoutMs = openBusyTimeoutMs;
    if (connection_->db) sqlite3_busy_timeout(connection_->db.get(), openBusyTimeoutMs);
    connection_->flush();
    for (const PendingWrite& lost : connection_->pending)
        kv::log(LogLevel::error, "{}: closed before \"{}\" could be saved",
                connection_->file.name(), lost.key);
}

bool SqliteStore::savesPending() const {
    return !connection_->pending.empty() || !connection_->db;
}

void SqliteStore::retryPending() {
    connection_->flush();
}

int SqliteStore::getInt(std::string_view key) {
    return intOf(connection_->current(key));
}

void SqliteStore::setInt(std::string_view key, int value) {
    connection_->keep(key, value);
}

std::string SqliteStore::getText(std::string_view key) {
    return textOf(connection_->current(key));
}

void SqliteStore::setText(std::string_view key, std::string_view value) {
    connection_->keep(key, std::string(value));
}

bool SqliteStore::setIntsTogether(std::span<const IntWrite> writes) {
    const std::vector<IntWrite> group(writes.begin(), writes.end());
    return changeTogether([&](const IntReader&) { return group; });
}

void SqliteStore::addToInt(std::string_view key, int amount) {
    connection_->keepAddition(key, amount);
}

bool SqliteStore::changeTogether(const IntChange& decide) {
    return connection_->flush(&decide);
}

void SqliteStore::deleteKey(std::string_view key) {
    connection_->keep(key, std::nullopt);
}

}  // namespace kv
