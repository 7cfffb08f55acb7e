/*
 * Marks one step twice and another from a second thread, then reads the list back to check that a
 * repeat adds nothing, the first moment stays and the order holds.
 */
#include "platform/core/startup_timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace kv {
namespace {

int countOf(const std::string& step) {
    const std::vector<StartupMark> marks = startupMarks();
    return int(std::count_if(marks.begin(), marks.end(),
                             [&](const StartupMark& m) { return m.step == step; }));
}

TEST(StartupTimeline, AStepIsMarkedOnceAtItsFirstEndFromAnyThread) {
    markStartup("timeline test: first");
    // Read at once, while this step is still the last in the list.
    const auto firstAt = startupMarks().back().at;
    markStartup("timeline test: first");
    // Joined before the list is read, so the thread's mark is certain to be there.
    std::thread([] { markStartup("timeline test: on a thread"); }).join();

    EXPECT_EQ(countOf("timeline test: first"), 1);
    EXPECT_EQ(countOf("timeline test: on a thread"), 1);
    const std::vector<StartupMark> marks = startupMarks();
    const auto first = std::find_if(marks.begin(), marks.end(), [](const StartupMark& m) {
        return m.step == "timeline test: first";
    });
    EXPECT_EQ(first->at, firstAt) << "a later mark of the same step keeps the first moment";
    EXPECT_EQ(std::next(first)->step, "timeline test: on a thread") << "kept in the order made";
}

}  // namespace
}  // namespace kv
