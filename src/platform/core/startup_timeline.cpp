/*
 * Collects named time stamps in one list behind a mutex, and hands out copies of it.
 */
#include "platform/core/startup_timeline.h"

#include <algorithm>
#include <mutex>

namespace kv {
namespace {

struct Timeline {
    std::mutex mutex;
    std::vector<StartupMark> marks;
};

Timeline& timeline() {
    static Timeline instance;
    return instance;
}

}  // namespace

void markStartup(std::string_view step) {
    // Taken before the lock, so waiting for another thread does not count towards the step.
    const auto now = std::chrono::steady_clock::now();
    Timeline& t = timeline();
    const std::lock_guard lock(t.mutex);
    const bool marked = std::any_of(t.marks.begin(), t.marks.end(),
                                    [&](const StartupMark& m) { return m.step == step; });
    if (!marked) t.marks.push_back({std::string(step), now});
}

std::vector<StartupMark> startupMarks() {
    Timeline& t = timeline();
    const std::lock_guard lock(t.mutex);
    // The copy is made while the lock is held, so later marks cannot disturb the caller's list.
    return t.marks;
}

}  // namespace kv
