/*
 * Gives SQLite connections and statements owners that release them, and turns result codes into
 * exceptions whose type tells callers how to react. openOwnDatabase() yields the connection,
 * prepare() compiles statements on it, bindText() fills them and Use clears them after a run;
 * opening and preparing report most failures through fail().
 */
#include "platform/store/sqlite/sqlite_handles.h"

namespace kv::sqlite {

std::string DatabaseFile::name() const {
    return label + " " + path.string();
}

void DatabaseCloser::operator()(sqlite3* db) const {
    // SQLite refuses this while statements are unfinalized, so they must be released first.
    sqlite3_close(db);
}

void StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::string describe(sqlite3* db, int code) {
    // The message belongs to the latest call on the connection, so no other call may come in
    // between.
    return std::string(sqlite3_errmsg(db)) + " (SQLite error " + std::to_string(code) + ")";
}

[[noreturn]] void fail(sqlite3* db, int code, const DatabaseFile& file, std::string_view doing) {
    const std::string message = file.name() + ": " + std::string(doing) + ": " + describe(db, code);
    // Extended codes keep the primary one in the low byte: SQLITE_IOERR_READ, 266, gives 10,
    // SQLITE_IOERR.
    const int primary = code & 0xff;
    // Kept apart from a busy or full database, because SimAnalytics moves the file aside on this
    // exception.
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw NotOurDatabase(message);
    switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_PROTOCOL:
            throw Unavailable(message);
        default:
            break;
    }
    throw std::runtime_error(message);
}

namespace {

// SQLite's NOFOLLOW refuses a link anywhere in the path, but a data folder that is a link (to
// another disk, say) is the player's choice: only the file itself must not be one.
std::filesystem::path withFolderResolved(const std::filesystem::path& file) {
    std::error_code error;
    // A bare file name has no parent, so "." stands in. If the folder cannot be resolved, the path
    // is used unchanged.
    const std::filesystem::path folder =
        std::filesystem::canonical(file.parent_path().empty() ? "." : file.parent_path(), error);
    return error ? file : folder / file.filename();
}

}  // namespace

Database openOwnDatabase(const DatabaseFile& file, int flags) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(file.path, error);
    // A missing file passes on to SQLite, and so does a link, which the NOFOLLOW flag refuses
    // below.
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_symlink(status)) {
        throw std::runtime_error(
            file.name() + ": not a regular file, so the game cannot keep its database there");
    }
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(withFolderResolved(file.path).c_str(), &raw,
                                       flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    // SQLite can hand back a handle even when opening fails, so it is owned before the code is
    // checked and closed if anything below throws.
    Database db(raw);
    if (!db) throw std::runtime_error(file.name() + ": out of memory");
    if (opened != SQLITE_OK) {
        if (sqlite3_extended_errcode(db.get()) == SQLITE_CANTOPEN_SYMLINK) {
            throw LinkedDatabaseFile(file.name() +
                                     ": the file is a link, and the game opens its own files only "
                                     "as themselves, never through a link");
        }
        fail(db.get(), opened, file, "opening");
    }
    return db;
}

Statement prepare(sqlite3* db, const DatabaseFile& file, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    const int code =
        sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) fail(db, code, file, "preparing \"" + std::string(sql) + "\"");
    return statement;
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind NULL, so empty text binds as "" instead. SQLITE_STATIC makes no
    // copy: the text must live until the bindings are cleared.
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

Use::~Use() {
    // The reset ends the run first; clearing then drops the pointers that bindText() left.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

}  // namespace kv::sqlite
