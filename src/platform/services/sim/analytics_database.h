// The analytics event log on disk ("analytics.db" in the data folder): its tables, the check that
// a file is a log of ours and holds nothing else, and the write of events in one transaction.
//
// A file holding more than the log's two tables (a trigger above all, which would run inside every
// write) is refused as not ours, so its owner moves it aside. Every statement is cut off once it
// has run longer than the statement limit, so no file, however it was made, holds its caller for
// long. The file is opened as itself: a link in its place is refused, never followed.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/services/automation.h"

namespace kv {

// An event and the Unix time in milliseconds when the game sent it.
struct StampedEvent {
    SentEvent event;
    std::int64_t wallTimeMs;
};

class AnalyticsDatabase {
  public:
    static constexpr std::chrono::milliseconds defaultStatementLimit{2000};

    // Opens the log in `file`, or creates it when there is none or the database is empty. Throws
    // sqlite::NotOurDatabase for a file that is damaged, another program's, or holds anything but
    // the log's tables; sqlite::LinkedDatabaseFile for a link; std::runtime_error for any other
    // failure (a locked or unreadable file, a statement cut off). Needs nothing but the path.
    static std::unique_ptr<AnalyticsDatabase> open(
        const std::filesystem::path& file,
        std::chrono::milliseconds statementLimit = defaultStatementLimit);
    ~AnalyticsDatabase();
    AnalyticsDatabase(const AnalyticsDatabase&) = delete;
    AnalyticsDatabase& operator=(const AnalyticsDatabase&) = delete;

    // One transaction: every event's row and its parameters' rows, in order, or nothing. Throws
    // std::runtime_error naming the file when the write fails.
    void write(const std::string& session, std::span<const StampedEvent> events);

  private:
    struct Connection;
    explicit AnalyticsDatabase(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

}  // namespace kv
