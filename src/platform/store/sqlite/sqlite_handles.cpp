#include "platform/store/sqlite/sqlite_handles.h"

namespace kv::sqlite {

std::string DatabaseFile::name() const {
    return label + " " + path.string();
}

void DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

void StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::string describe(sqlite3* db, int code) {
    return std::string(sqlite3_errmsg(db)) + " (SQLite error " + std::to_string(code) + ")";
}

[[noreturn]] void fail(sqlite3* db, int code, const DatabaseFile& file, std::string_view doing) {
    const std::string message = file.name() + ": " + std::string(doing) + ": " + describe(db, code);
    const int primary = code & 0xff;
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

Statement prepare(sqlite3* db, const DatabaseFile& file, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    const int code =
        sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) fail(db, code, file, "preparing \"" + std::string(sql) + "\"");
    return statement;
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

Use::~Use() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

}  // namespace kv::sqlite
