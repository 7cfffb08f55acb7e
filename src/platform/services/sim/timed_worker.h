// One thread that runs jobs at their due times, as an advert network's own
// thread raises its events: a job is queued with a delay and runs on the worker,
// jobs due together in the order they were queued. Destruction stops the thread
// and joins it; jobs not yet due are dropped.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace kv {

class TimedWorker {
  public:
    TimedWorker();
    ~TimedWorker();
    TimedWorker(const TimedWorker&) = delete;
    TimedWorker& operator=(const TimedWorker&) = delete;

    // Safe from any thread, the worker's own included.
    void after(double seconds, std::function<void()> job);
    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

  private:
    using Clock = std::chrono::steady_clock;
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the queue exists
};

}  // namespace kv
