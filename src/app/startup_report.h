// --startup-report: where the time from the process's start to the first frame on the screen
// went, one line per start-up step (platform/core/startup_timeline.h) with the time since main()
// and the step's own share.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/startup_timeline.h"

namespace korvane {

// The step marked when the app begins; the report counts from it.
inline constexpr const char* startupMain = "main";

// The table of the marks. `ageAtMainMs` comes first as the time before main; the last line
// gives main's moment on the steady clock (seconds), for a launcher that timed its own exec.
std::string startupReport(const std::vector<kv::StartupMark>& marks,
                          std::optional<double> ageAtMainMs);

// The report of this process's marks so far, the time before main by the kernel's clock
// (counted in its ticks, 10 ms on most systems).
std::string currentStartupReport();

}  // namespace korvane
