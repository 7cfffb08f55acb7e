// The desktop's analytics service: every event is written to a database of its
// own, "analytics.db" in the data folder, for an uploader to pass on later, and
// the events of this run are kept in memory for automation to check.
//
// Sending never waits on the file: the event joins a queue and a worker thread of
// the service writes what waits, in order, in one transaction (WAL,
// synchronous=FULL). When the database cannot be opened or written (another
// program holds it, the disk is full) the failure is logged, the events wait and
// the worker tries again, at the next event or a moment later. Past a bound the
// oldest waiting events are dropped, and the count is logged. The game never sees
// a failure. Destruction waits a little for what can still be written.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/analytics.h"
#include "platform/services/automation.h"
#include "platform/services/sim/analytics_database.h"

namespace kv {

class SimAnalytics final : public Analytics, public AutomatedAnalytics {
  public:
    using Event = SentEvent;

    static constexpr std::size_t defaultWaitingLimit = 1000;

    // Opens (or creates) the database in `file`; a file that is not an analytics
    // database of ours is moved aside to "<file>.corrupt-<UTC time>" and a new one
    // started. Never throws: a database that cannot be opened is tried again by the
    // worker while events wait. At most `waitingLimit` events wait after a failed write.
    explicit SimAnalytics(std::filesystem::path file,
                          std::size_t waitingLimit = defaultWaitingLimit);
    ~SimAnalytics() override;
    SimAnalytics(const SimAnalytics&) = delete;
    SimAnalytics& operator=(const SimAnalytics&) = delete;

    void customEvent(const std::string& name, const EventParameters& parameters = {}) override;
    void levelStart(int level) override;
    void levelComplete(int level) override;
    void levelFail(int level) override;

    // Every event sent since this service was made, in order.
    std::vector<Event> eventsThisRun() const override;
    // 16 hex digits, drawn at random for each run; every row of the run carries it.
    const std::string& sessionId() const { return sessionId_; }
    // Events sent but not yet on disk.
    std::size_t waitingCount() const;
    // Events dropped unwritten, the oldest first, to keep the waiting ones within the limit.
    std::size_t droppedCount() const;

    // Waits, at most `longest`, until every event sent is on disk; the worker keeps
    // trying meanwhile. True when none is left waiting.
    bool flush(std::chrono::milliseconds longest);
    // Waits until the worker has tried to write every event sent so far, whether or
    // not it could: what waits and what was dropped are then settled until the next
    // event or retry.
    void waitForAttempt();

  private:
    using Clock = std::chrono::steady_clock;

    // The worker's loop and its one try at writing `batch`; true when it is on disk.
    void run();
    bool write(const std::vector<StampedEvent>& batch);
    bool openDatabase();
    // With mutex_ held: puts a batch that failed back in front of what came meanwhile and
    // drops the oldest past the limit; returns how many were dropped.
    std::size_t keepAfterFailure(std::vector<StampedEvent> batch);

    const std::filesystem::path file_;
    const std::string sessionId_;
    const std::size_t waitingLimit_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;     // the worker: an event came, or the service closes
    std::condition_variable written_;  // flush() and waitForAttempt(): an attempt ended
    std::vector<Event> thisRun_;
    std::deque<StampedEvent> waiting_;  // not being written now, oldest first
    std::size_t writing_ = 0;           // events of the attempt under way
    std::uint64_t sent_ = 0;            // events sent so far
    std::uint64_t tried_ = 0;           // events sent before the last attempt began
    std::size_t dropped_ = 0;
    bool attemptDue_ = false;  // an event came since the last attempt
    Clock::time_point retryAt_;
    bool stopping_ = false;

    // The worker's alone once it runs (the constructor's before).
    std::unique_ptr<AnalyticsDatabase> database_;
    bool failing_ = false;  // the last open or write failed (logged once until one succeeds)

    std::thread worker_;  // started by the constructor once the database was tried
};

}  // namespace kv
