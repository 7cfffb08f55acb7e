/*
 * A mutex guards the queue, sorted by due time: after() inserts a job and wakes the worker, and
 * run() sleeps until the first entry is due, then takes it out and runs it unlocked.
 */
#include "platform/services/sim/timed_worker.h"

#include <algorithm>

namespace kv {

TimedWorker::TimedWorker() : thread_([this] { run(); }) {}

TimedWorker::~TimedWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TimedWorker::after(double seconds, std::function<void()> job) {
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(std::max(seconds, 0.0)));
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.emplace(due, std::move(job));
    }
    wake_.notify_all();
}

void TimedWorker::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const auto next = jobs_.begin();
        // The earliest job is looked up afresh after every wake, so one queued for 1 s ahead while
        // the worker waits on another due in 5 s runs first.
        if (Clock::now() < next->first) {
            wake_.wait_until(lock, next->first);
            continue;
        }
        std::function<void()> job = std::move(next->second);
        jobs_.erase(next);
        lock.unlock();  // a job may queue more
        job();
        lock.lock();
    }
}

}  // namespace kv
