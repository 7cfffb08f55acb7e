/*
 * Events pass from the calling thread to one worker thread through a queue guarded by mutex_.
 * customEvent() stamps and queues an event and wakes the worker; run() takes the whole queue as a
 * batch, hands it to write() with the mutex released, and after a failure puts it back through
 * keepAfterFailure(). The counters sent_, tried_ and writing_ let flush() and waitForAttempt()
 * tell when their events have been dealt with. The database handle and failing_ are used without
 * the mutex, by the constructor until the thread starts and by the worker from then on.
 */
#include "platform/services/sim/sim_analytics.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/store/damaged_file.h"
#include "platform/store/sqlite/sqlite_handles.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using sqlite::NotOurDatabase;

// A write that failed is tried again this long after, or at the next event if that comes first.
constexpr std::chrono::milliseconds retryInterval{250};
// How long the game, closing, waits at most for the events still waiting.
constexpr std::chrono::milliseconds closingWait{1000};

std::string newSessionId() {
    std::random_device entropy;
    const std::uint64_t high = entropy();
    const std::uint64_t low = entropy();
    // Masking low keeps it out of the upper half: draws of 1 and 2 give "0000000100000002".
    return fmt::format("{:016x}", (high << 32) | (low & 0xffffffffu));
}

std::int64_t wallTimeMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

SimAnalytics::SimAnalytics(fs::path file, std::size_t waitingLimit)
    : file_(std::move(file)),
      sessionId_(newSessionId()),
      waitingLimit_(std::max<std::size_t>(waitingLimit, 1)) {
    // Opened here, before the first frame, so a damaged file is moved aside at start-up.
    openDatabase();
    // Started last, since from here on database_ and failing_ belong to the worker, which takes no
    // lock for them.
    worker_ = std::thread([this] { run(); });
}

SimAnalytics::~SimAnalytics() {
    // This comes before stopping_ is set, because the loop ends once it sees that flag, even with
    // events still queued.
    flush(closingWait);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    // The worker has ended, so the queue can be read without the mutex.
    if (!waiting_.empty()) {
        log(LogLevel::error, "analytics {}: {} events could not be written and are lost",
            file_.string(), waiting_.size());
    }
}

void SimAnalytics::customEvent(const std::string& name, const EventParameters& parameters) {
    {
        std::lock_guard lock(mutex_);
        thisRun_.push_back({name, parameters});
        waiting_.push_back({thisRun_.back(), wallTimeMs()});
        ++sent_;
        // Lets the worker try at once, even inside the wait after a failure.
        attemptDue_ = true;
    }
    wake_.notify_all();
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
    // A batch being written has left waiting_ but is not yet on disk, so it counts too.
    return waiting_.size() + writing_;
}

std::size_t SimAnalytics::droppedCount() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

bool SimAnalytics::flush(std::chrono::milliseconds longest) {
    std::unique_lock lock(mutex_);
    return written_.wait_for(lock, longest, [&] { return waiting_.empty() && writing_ == 0; });
}

void SimAnalytics::waitForAttempt() {
    std::unique_lock lock(mutex_);
    const std::uint64_t sent = sent_;
    // If 5 events were sent and the attempt under way began after 3, it leaves tried_ at 3 and the
    // wait goes on until the next attempt ends.
    written_.wait(lock, [&] { return tried_ >= sent || (waiting_.empty() && writing_ == 0); });
}

void SimAnalytics::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (waiting_.empty()) {
            wake_.wait(lock);
            continue;
        }
        if (!attemptDue_ && Clock::now() < retryAt_) {
            wake_.wait_until(lock, retryAt_);
            continue;
        }
        // Cleared before the mutex is released, so an event that comes during the write sets it
        // again and gets its own attempt without delay.
        attemptDue_ = false;
        std::vector<StampedEvent> batch(std::make_move_iterator(waiting_.begin()),
                                        std::make_move_iterator(waiting_.end()));
        waiting_.clear();
        writing_ = batch.size();
        const std::uint64_t covered = sent_;

        lock.unlock();  // the frame goes on sending while the file is written
        const bool written = write(batch);
        lock.lock();

        // Zeroed under the same lock that puts a failed batch back, so waitingCount() does not
        // miss those events in between.
        writing_ = 0;
        std::size_t dropped = 0;
        if (!written) {
            dropped = keepAfterFailure(std::move(batch));
            retryAt_ = Clock::now() + retryInterval;
        }
        if (dropped > 0) {
            const std::size_t droppedThisRun = dropped_;
            lock.unlock();
            log(LogLevel::warn,
                "analytics {}: more than {} events wait to be written, so the oldest {} were "
                "dropped ({} this run)",
                file_.string(), waitingLimit_, dropped, droppedThisRun);
            lock.lock();
        }
        // Only now, so whoever waits for the attempt also finds its log lines written.
        tried_ = covered;
        written_.notify_all();
    }
}

std::size_t SimAnalytics::keepAfterFailure(std::vector<StampedEvent> batch) {
    waiting_.insert(waiting_.begin(), std::make_move_iterator(batch.begin()),
                    std::make_move_iterator(batch.end()));
    if (waiting_.size() <= waitingLimit_) return 0;
    // With a limit of 1000, a failed batch of 998 and 5 newer events make 1003, so the 3 at the
    // front go.
    const std::size_t over = waiting_.size() - waitingLimit_;
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(over));
    dropped_ += over;
    return over;
}

bool SimAnalytics::write(const std::vector<StampedEvent>& batch) {
    // A failed open or write leaves no handle, so the next attempt begins by opening the file.
    if (!database_ && !openDatabase()) return false;
    try {
        database_->write(sessionId_, batch);
    } catch (const std::exception& error) {
        if (!failing_)
            log(LogLevel::error, "{}; events wait in memory until a write succeeds", error.what());
        failing_ = true;
        // The next try opens the file afresh, in case it was moved or replaced.
        database_.reset();
        return false;
    }
    if (failing_) log(LogLevel::info, "analytics {}: writing again", file_.string());
    failing_ = false;
    return true;
}

bool SimAnalytics::openDatabase() {
    try {
        try {
            database_ = AnalyticsDatabase::open(file_);
        } catch (const NotOurDatabase& damaged) {
            // The move must come first, or the second open would meet the same damaged file. If
            // the move throws, the outer handler logs it and returns false.
            const fs::path aside = moveDamagedFileAside(file_);
            log(LogLevel::warn,
                "{}; not an analytics database, so it was moved to {} and a new one started",
                damaged.what(), aside.string());
            database_ = AnalyticsDatabase::open(file_);
        }
        return true;
    } catch (const sqlite::LinkedDatabaseFile& link) {
        if (!failing_) log(LogLevel::warn, "{}; events wait in memory until it opens", link.what());
        failing_ = true;
        return false;
    } catch (const std::exception& error) {
        if (!failing_)
            log(LogLevel::error, "{}; events wait in memory until it opens", error.what());
        failing_ = true;
        return false;
    }
}

}  // namespace kv
