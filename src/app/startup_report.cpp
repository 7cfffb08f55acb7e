/*
 * Builds the start-up table as text. currentStartupReport() takes the process's marks, works out
 * from the kernel's figures how long the process had run when main began, and hands both to
 * startupReport(), which only formats what it is given. Rows count from the mark of main; without
 * that mark a single line stands in for the table.
 */
#include "app/startup_report.h"

#include <fmt/format.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace korvane {
namespace {

// Nothing where the kernel does not tell.
std::optional<double> processAgeAtMainMs(std::chrono::steady_clock::time_point main) {
    // Field 22 of /proc/self/stat is the start since boot in clock ticks; the command name
    // (field 2, in parentheses) may hold spaces, so fields are counted after its ')'.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The last ')' is taken because the name may hold one itself; an unreadable file gives an
    // empty text and ends here.
    const size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    // Skips fields 3 to 21, so the next read is field 22; a text that ends early leaves the stream
    // failed, and that read then fails too.
    for (int i = 3; i < 22 && fields >> field;) ++i;
    unsigned long long startTicks = 0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!(fields >> startTicks) || ticksPerSecond <= 0) return std::nullopt;
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const auto now = std::chrono::steady_clock::now();
    const double bootMs = double(boot.tv_sec) * 1e3 + double(boot.tv_nsec) * 1e-6;
    const double sinceMainMs = std::chrono::duration<double, std::milli>(now - main).count();
    const double startedMs = double(startTicks) * 1e3 / double(ticksPerSecond);
    // With 100000 ms since boot, main 40 ms ago and a start at tick 9990 of 100 a second (99900
    // ms), the age is 60 ms.
    return std::max(0.0, bootMs - sinceMainMs - startedMs);
}

const kv::StartupMark* findMain(const std::vector<kv::StartupMark>& marks) {
    const auto main = std::find_if(marks.begin(), marks.end(),
                                   [](const kv::StartupMark& m) { return m.step == startupMain; });
    return main == marks.end() ? nullptr : &*main;
}

}  // namespace

std::string startupReport(const std::vector<kv::StartupMark>& marks,
                          std::optional<double> ageAtMainMs) {
    const kv::StartupMark* main = findMain(marks);
    if (!main) return "start-up: no step was marked\n";
    const auto ms = [](auto from, auto to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    std::string text = "start-up                                 since main ms    step ms\n";
    if (ageAtMainMs)
        text += fmt::format("  {:<38} {:>13.1f} {:>10.1f}  (kernel ticks)\n", "process start",
                            -*ageAtMainMs, *ageAtMainMs);
    auto previous = main->at;
    for (const kv::StartupMark& m : marks) {
        if (m.at < main->at) continue;
        text += fmt::format("  {:<38} {:>13.1f} {:>10.1f}\n", m.step, ms(main->at, m.at),
                            ms(previous, m.at));
        // Marks may be out of time order: after one at 30 ms, a mark at 20 shows a step of -10,
        // and one at 50 then counts 20.
        previous = std::max(previous, m.at);
    }
    text += fmt::format("start-up main at {:.6f} s of the steady clock\n",
                        std::chrono::duration<double>(main->at.time_since_epoch()).count());
    return text;
}
std::string currentStartupReport() {
    const std::vector<kv::StartupMark> marks = kv::startupMarks();
    const kv::StartupMark* main = findMain(marks);
    return startupReport(marks, main ? processAgeAtMainMs(main->at) : std::nullopt);
}

}  // namespace korvane
