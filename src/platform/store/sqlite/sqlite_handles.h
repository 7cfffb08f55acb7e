// What both of the game's SQLite databases (the saved keys, the analytics) are built from: owned
// handles, errors that name the file, prepared statements and their reuse.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kv::sqlite {

// A database file with the label every message about it starts with ("saved keys", "analytics").
struct DatabaseFile {
    std::string label;
    std::filesystem::path path;

    // "<label> <path>": how a message about the file begins.
    std::string name() const;
};

struct DatabaseCloser {
    void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The file exists but holds no database of ours: its owner moves it aside instead of failing.
class NotOurDatabase : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The file cannot be used for now (another program holds its lock, the disk is full, the device
// fails): trying again later may succeed.
class Unavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The file is a link, which the game does not follow among its own files.
class LinkedDatabaseFile : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Opens the game's own database `file` with SQLite's `flags`, never through a link in the file's
// place (LinkedDatabaseFile) and never a pipe or device there, which SQLite would wait on
// (std::runtime_error); other failures as fail() throws them. The folder may be a link: players
// move their data folder that way.
Database openOwnDatabase(const DatabaseFile& file, int flags);

// SQLite's message for the connection's last error, with its code.
std::string describe(sqlite3* db, int code);

// Throws NotOurDatabase when the code says the file is no database or a damaged one, so its owner
// can move it aside; Unavailable when the failure passes; std::runtime_error otherwise.
[[noreturn]] void fail(sqlite3* db, int code, const DatabaseFile& file, std::string_view doing);

Statement prepare(sqlite3* db, const DatabaseFile& file, std::string_view sql);

// Binding a null pointer would store SQL NULL, so an empty view must still point somewhere.
int bindText(sqlite3_stmt* statement, int index, std::string_view text);

// Leaves a cached statement ready for its next use, whatever the outcome.
class Use {
  public:
    explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

  private:
    sqlite3_stmt* statement_;
};

}  // namespace kv::sqlite
