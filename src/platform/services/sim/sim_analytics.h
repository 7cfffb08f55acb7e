// The desktop's analytics service: every event is written to a database of its
// own, "analytics.db" in the data folder, for an uploader to pass on later, and
// the events of this run are kept in memory for automation to check.
//
// Each event is one transaction, on disk (WAL, synchronous=FULL) when the call
// returns, so a killed game loses none. When the database cannot be opened or
// written the failure is logged, the event waits in memory, and every waiting
// event is written, in order, at the next write that succeeds. The game never
// sees a failure.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/analytics.h"
#include "platform/services/automation.h"

namespace kv {

class SimAnalytics final : public Analytics, public AutomatedAnalytics {
  public:
    using Event = SentEvent;

    // Opens (or creates) the database in `file`; a file that is not an analytics
    // database of ours is moved aside to "<file>.corrupt-<UTC time>" and a new one
    // started. Never throws: a database that cannot be opened is retried at each event.
    explicit SimAnalytics(std::filesystem::path file);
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

  private:
    struct Database;
    struct WaitingEvent {
        Event event;
        std::int64_t wallTimeMs;
    };

    // Both run with mutex_ held.
    bool openDatabase();
    void writeWaiting();

    const std::filesystem::path file_;
    const std::string sessionId_;
    mutable std::mutex mutex_;
    std::unique_ptr<Database> database_;
    std::vector<Event> thisRun_;
    std::deque<WaitingEvent> waiting_;
    bool failing_ = false;  // the last open or write failed (logged once until one succeeds)
};

}  // namespace kv
