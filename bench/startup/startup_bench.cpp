// The game's start-up, from exec to the first menu frame on the screen: the game is started
// again and again (`korvane --windowed --startup-report`), each step's moment is read from its
// report and counted from this program's own exec of it. Several games are started in turn, one
// run of each after the other, so a before and an after build see the same machine load.
//
//   bench_startup [runs] [game ...]
//     runs: default 10 of each game, after one warm-up run each (not counted)
//     game: a korvane executable (default: this build's); run under an X server
//           (xvfb-run -a -s "-screen 0 1280x720x24" ...), or SDL's off-screen driver is used
//
// Prints, for each game, the median and the spread (lowest, highest) of every step since the
// exec, then the median of the time to the first frame on the screen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../common/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    std::vector<std::pair<std::string, double>> steps;  // ms since the exec, in order
    bool ok = false;
};

// Starts the game and reads its report; the step lines hold the name and then two numbers.
Run startOnce(const std::string& game, const std::string& dataDir) {
    std::vector<std::string> args = {
        game, "--windowed", "--startup-report", "--frames", "3", "--data-dir", dataDir};
    const Clock::time_point exec = Clock::now();
    const kv::bench::ChildOutput child = kv::bench::runForOutput(args, true);

    Run run;
    std::istringstream lines(child.text);
    std::vector<std::pair<std::string, double>> sinceMain;
    double mainSeconds = -1;
    for (std::string line; std::getline(lines, line);) {
        if (std::sscanf(line.c_str(), "start-up main at %lf", &mainSeconds) == 1) continue;
        if (line.rfind("  ", 0) != 0 || line.find("(kernel ticks)") != std::string::npos) continue;
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;) words.push_back(w);
        if (words.size() < 3) continue;
        std::string name = words[0];
        for (size_t i = 1; i + 2 < words.size(); ++i) name += " " + words[i];
        sinceMain.emplace_back(name, std::atof(words[words.size() - 2].c_str()));
    }
    if (mainSeconds < 0 || !child.ok) return run;
    const double mainMs =
        mainSeconds * 1e3 -
        std::chrono::duration<double, std::milli>(exec.time_since_epoch()).count();
    for (auto& [name, ms] : sinceMain) run.steps.emplace_back(name, mainMs + ms);
    run.ok = true;
    return run;
}

struct Spread {
    double median, low, high;
};

Spread spreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::vector<std::string> games;
    for (int i = 2; i < argc; ++i) games.push_back(argv[i]);
    if (games.empty()) games.push_back(std::string(KORVANE_BINARY));
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const auto dataDir = std::filesystem::temp_directory_path() / "korvane-bench-startup";
    std::filesystem::create_directories(dataDir);

    std::vector<std::vector<Run>> results(games.size());
    for (int round = 0; round <= runs; ++round)
        for (size_t g = 0; g < games.size(); ++g) {
            Run run = startOnce(games[g], dataDir.string());
            if (!run.ok) {
                std::fprintf(stderr, "%s did not start or gave no start-up report\n",
                             games[g].c_str());
                return 1;
            }
            if (round > 0) results[g].push_back(std::move(run));  // the first warms the caches
        }

    std::printf("start-up to the first frame on the screen, %d runs each (%s)\n", runs,
                std::getenv("DISPLAY") ? "X server" : "off-screen driver");
    for (size_t g = 0; g < games.size(); ++g) {
        std::printf("\n%s\n  %-40s %9s %9s %9s %9s\n", games[g].c_str(), "step", "ms", "step ms",
                    "lowest", "highest");
        std::map<std::string, std::vector<double>> byStep;
        for (const Run& r : results[g])
            for (const auto& [name, ms] : r.steps) byStep[name].push_back(ms);
        std::vector<std::string> order;
        order.push_back("exec");
        for (const auto& [name, ms] : results[g].front().steps) order.push_back(name);
        byStep["exec"] = std::vector<double>(results[g].size(), 0.0);
        double previous = 0;
        for (const std::string& name : order) {
            if (byStep[name].size() != results[g].size()) continue;  // not in every run
            const Spread s = spreadOf(byStep[name]);
            std::printf("  %-40s %9.1f %9.1f %9.1f %9.1f\n", name.c_str(), s.median,
                        s.median - previous, s.low, s.high);
            previous = s.median;
        }
    }
    std::printf("\n%-48s %s\n", "game", "exec to first frame on the screen, median ms");
    for (size_t g = 0; g < games.size(); ++g) {
        std::vector<double> shown;
        for (const Run& r : results[g])
            for (const auto& [name, ms] : r.steps)
                if (name == "first frame on the screen") shown.push_back(ms);
        if (shown.size() == results[g].size())
            std::printf("%-48s %.1f\n", games[g].c_str(), spreadOf(shown).median);
    }
    std::filesystem::remove_all(dataDir);
    return 0;
}
