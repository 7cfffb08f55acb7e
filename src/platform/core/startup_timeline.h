// The moments of the game's start-up: each part marks the end of one of its steps (the window
// is open, the shaders are compiled, the first frame is on screen), so the app can say where the
// time to the first frame went (--startup-report). Marks are cheap, kept from any thread, and
// only the first mark of a name counts.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct StartupMark {
    std::string step;
    std::chrono::steady_clock::time_point at;
};

void markStartup(std::string_view step);
// In the order they were made.
std::vector<StartupMark> startupMarks();

}  // namespace kv
