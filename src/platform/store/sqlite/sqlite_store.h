// The saved-keys store on disk: one SQLite database in WAL mode. Every write is its own transaction
// and is on disk (synchronous=FULL) when the call returns, so it survives a killed process. A write
// that cannot be made for now (another program holds the file's lock, the disk is full) is kept
// and made at the next write or retryPending(), without waiting on the lock for long; writes made
// together are not kept, but made at once or not at all. A file that cannot be opened at the start
// (locked, a full disk) does not stop the game: it runs on what could be read of the file, and the
// file is opened when it can be, without writing over what it held.
#pragma once

#include "platform/store/store.h"

#include <filesystem>
#include <memory>

namespace kv {

class SqliteStore : public KeyStore {
  public:
    // Opens the store in `file`, creating it when absent. A file that is not a readable store of
    // ours (garbage, truncated, another schema) is moved aside to "<file>.corrupt-<UTC time>",
    // with a warning in the log, and an empty store is started in its place. A file that cannot
    // be written is read, with a warning at once that nothing saved lasts, and left as it is. A
    // file that cannot be opened for now (another program's exclusive lock, a full disk) is read
    // past its lock, as far as it can be, with a warning: reads give what was read, writes are
    // kept, and the file is opened at a later write or retryPending(). There a write kept
    // meanwhile lands only on a key the file still holds as it was read (amounts added land on
    // whatever it holds); the file's value stays otherwise. Throws std::runtime_error naming the
    // file when no store can be opened or created there at all.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Errors after opening are logged and never thrown: a write refused for good (by a constraint)
    // leaves the previous value, a failed read gives the absent value. Writes that cannot be made
    // for now are kept: reads see them, and they are tried again until they land (and once more,
    // waiting longer, when the store is closed).
    int getInt(std::string_view key) override;
    void setInt(std::string_view key, int value) override;
    std::string getText(std::string_view key) override;
    void setText(std::string_view key, std::string_view value) override;
    // The kept writes and then the group are made in one transaction. The group is never kept:
    // a failure that passes keeps the other writes as they were and drops the group, and a write
    // of the group refused for good refuses the whole group (the kept writes are made without
    // it). False, with the reason in the log, when the group is not on disk.
    bool setIntsTogether(std::span<const IntWrite> writes) override;
    // An addition that cannot be made for now is kept as the amount, added to the file's value
    // when it lands.
    void addToInt(std::string_view key, int amount) override;
    // As setIntsTogether, with the reads of `decide` inside the same transaction.
    bool changeTogether(const IntChange& decide) override;
    void deleteKey(std::string_view key) override;
    bool savesPending() const override;
    void retryPending() override;

  private:
    struct Connection;
    explicit SqliteStore(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
};

}  // namespace kv
