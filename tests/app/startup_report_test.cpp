/*
 * Checks the text made from a list of named time marks, using made-up times so that the columns
 * can be compared exactly, and the cases where the main mark or the process's age is absent.
 */
#include "app/startup_report.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using std::chrono::microseconds;

TEST(StartupReport, EachStepShowsItsTimeSinceMainAndItsOwnShare) {
    // A fixed point, 100 s into the clock, so the report's last expected line is known in advance.
    const auto main = std::chrono::steady_clock::time_point(std::chrono::seconds(100));
    const std::vector<StartupMark> marks = {
        {"before main", main - microseconds(500)},
        {"main", main},
        {"window open", main + microseconds(120'000)},
        {"first frame on the screen", main + microseconds(145'500)},
    };
    // The process began 12.3 ms before main. The last step shows 145.5 since main and 145.5 -
    // 120.0 = 25.5 of its own.
    const std::string report = korvane::startupReport(marks, 12.3);
    EXPECT_NE(report.find("process start                                  -12.3       12.3"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("window open                                    120.0      120.0"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("first frame on the screen                      145.5       25.5"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("before main"), std::string::npos) << "counted from main on";
    EXPECT_NE(report.find("main at 100.000000 s of the steady clock"), std::string::npos) << report;
}

TEST(StartupReport, WithoutMainItSaysSoAndLeavesOutWhatTheKernelCannotTell) {
    const auto at = std::chrono::steady_clock::now();
    // Without a main mark there is nothing to count from, so even the given 5 goes unused.
    EXPECT_EQ(korvane::startupReport({{"window open", at}}, 5), "start-up: no step was marked\n");
    const std::string report = korvane::startupReport({{"main", at}}, std::nullopt);
    EXPECT_EQ(report.find("process start"), std::string::npos) << report;
    EXPECT_NE(report.find("main "), std::string::npos) << report;
}

}  // namespace
}  // namespace kv
