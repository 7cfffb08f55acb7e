// Drawing at 1280 x 720: the synthetic course (a 300 m track, 200 props, a looping particle
// effect and an in-level interface, the camera riding along), the game's level scene "Main" at
// level 1 and at its busiest level (the most mesh renderers and particle effects once set up,
// found by a count of all thirty), level 1's complete panel, and the menu scene
// "LevelSelection". Each is drawn through SDL's off-screen driver and, when an X server is there
// ($DISPLAY, e.g. under `xvfb-run -a -s "-screen 0 1280x720x24"`), through a window, each in a
// process of its own. Levels are ridden by their kept rides (assets/rides/levelNN.ride): a ride
// starts again from a fresh game a little before its finish (the loading left out of the
// figures), so every frame of a level is one of riding; "completeN" rides level N to its finish
// first and measures the complete panel alone.
//
// For each: frames per second, the median and 99th percentile frame time, processor time per
// frame over all threads (the rasteriser's too), the cores used when held to 60 frames a
// second by the platform's cap (processor time / wall time; with the rate it reached, as a
// scene that cannot keep 60 uses what it gets), the draw calls and instances of
// a frame, the peak memory, and that peak above a bare GL ES window (a window and context that
// only clear) measured in the same run. Then the peak memory of level 1 played headless, and
// the figures set as targets, met or not.
//
//   bench_render [options]
//     --frames N      timed frames of each scene, as fast as they go (default 1200)
//     --capped N      then frames held to 60 a second (default 300)
//     --scenes LIST   of course, level1, busiest, complete1, menu, levelN, completeN
//                     (default all five)
//     --paths LIST    of offscreen, window (default: both, window only with $DISPLAY)
//     --busiest N     the busiest level, without counting them
//     --machine       one line of key=value pairs per scene and path, for comparing runs
//     --shots DIR     a picture of each scene after its timed frames, DIR/<scene>-<path>.png
//     --size WxH      the window's size (default 1280x720)
//     --quality Q     Low, Medium or High; default auto, the level the game starts at on this
//                     renderer (Low on a software rasteriser)
//   Run it under `taskset -c 0,1` for two cores. Inside, the driver starts itself with
//   --run SCENE PATH, --bare PATH, --headless LEVEL or --census for each measurement.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../common/child_process.h"
#include "platform/core/log.h"
#include "platform/render/render_quality.h"
#include "scene_run.h"

namespace {

using Fields = std::map<std::string, std::string>;

std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> items;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

// This program again with `args`; the key=value pairs of each "result" line it prints.
std::vector<Fields> runChild(std::vector<std::string> args) {
    args.insert(args.begin(), "/proc/self/exe");
    const kv::bench::ChildOutput child = kv::bench::runForOutput(args);
    if (!child.ok) std::fprintf(stderr, "bench_render: %s failed\n", args[1].c_str());

    std::vector<Fields> results;
    std::istringstream lines(child.text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("result ", 0) != 0) continue;
        Fields fields;
        std::istringstream words(line.substr(7));
        for (std::string w; words >> w;)
            if (const size_t eq = w.find('='); eq != std::string::npos)
                fields[w.substr(0, eq)] = w.substr(eq + 1);
        results.push_back(fields);
    }
    return results;
}

double number(const Fields& f, const char* key) {
    const auto it = f.find(key);
    return it == f.end() ? -1 : std::atof(it->second.c_str());
}

// The level with the most mesh renderers and particle effects once set up.
int busiestLevel() {
    int busiest = 1;
    double most = -1;
    for (const Fields& f : runChild({"--census"})) {
        const double drawn = number(f, "renderers") + number(f, "effects");
        if (drawn > most) {
            most = drawn;
            busiest = int(number(f, "census"));
        }
    }
    std::printf("busiest level: %d (%.0f mesh renderers and particle effects once set up)\n",
                busiest, most);
    return busiest;
}

// "WxH" into the window's size; false when it is not two positive numbers.
bool readSize(const std::string& text, kv::bench::RunSettings& settings) {
    int width = 0, height = 0;
    if (std::sscanf(text.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
        return false;
    settings.width = width;
    settings.height = height;
    return true;
}

const char* verdict(bool met) {
    return met ? "met" : "NOT MET";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kv::bench;
    kv::setLogLevel(kv::LogLevel::warn);
    std::vector<std::string> args(argv + 1, argv + argc);
    RunSettings settings;
    std::vector<std::string> scenes = {"course", "level1", "busiest", "complete1", "menu"};
    std::vector<std::string> paths = {"offscreen"};
    if (std::getenv("DISPLAY")) paths.push_back("window");
    int busiest = 0;
    bool machine = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--run" && i + 2 < args.size()) {
            for (size_t j = i + 3; j + 1 < args.size(); j += 2) {
                if (args[j] == "--frames") settings.frames = std::atoi(args[j + 1].c_str());
                if (args[j] == "--capped") settings.cappedFrames = std::atoi(args[j + 1].c_str());
                if (args[j] == "--shots") settings.shots = args[j + 1];
                if (args[j] == "--quality") settings.quality = args[j + 1];
                if (args[j] == "--size") readSize(args[j + 1], settings);
            }
            measureScene(args[i + 1], args[i + 2], settings);
            return 0;
        }
        if (a == "--bare" && hasValue) return measureBareWindow(args[i + 1]), 0;
        if (a == "--headless" && hasValue)
            return measureHeadlessPlay(std::atoi(args[i + 1].c_str())), 0;
        if (a == "--census") return countLevels(), 0;
        if (a == "--frames" && hasValue)
            settings.frames = std::atoi(args[++i].c_str());
        else if (a == "--capped" && hasValue)
            settings.cappedFrames = std::atoi(args[++i].c_str());
        else if (a == "--scenes" && hasValue)
            scenes = splitList(args[++i]);
        else if (a == "--paths" && hasValue)
            paths = splitList(args[++i]);
        else if (a == "--busiest" && hasValue)
            busiest = std::atoi(args[++i].c_str());
        else if (a == "--shots" && hasValue)
            settings.shots = args[++i];
        else if (a == "--quality" && hasValue &&
                 (args[i + 1] == "auto" || kv::qualityNamed(args[i + 1])))
            settings.quality = args[++i];
        else if (a == "--size" && hasValue && readSize(args[i + 1], settings))
            ++i;
        else if (a == "--machine")
            machine = true;
        else {
            std::fprintf(stderr, "bench_render: unknown option %s (see the file's header)\n",
                         a.c_str());
            return 2;
        }
    }
    for (std::string& scene : scenes)
        if (scene == "busiest") {
            if (!busiest) busiest = busiestLevel();
            scene = "level" + std::to_string(busiest);
        }

    std::map<std::string, double> bare;
    for (const std::string& path : paths)
        for (const Fields& f : runChild({"--bare", path})) bare[path] = number(f, "peak_mb");
    std::vector<Fields> results;
    for (const std::string& scene : scenes)
        for (const std::string& path : paths) {
            std::vector<std::string> child = {"--run",
                                              scene,
                                              path,
                                              "--frames",
                                              std::to_string(settings.frames),
                                              "--capped",
                                              std::to_string(settings.cappedFrames)};
            child.insert(child.end(),
                         {"--quality", settings.quality, "--size",
                          std::to_string(settings.width) + "x" + std::to_string(settings.height)});
            if (!settings.shots.empty()) child.insert(child.end(), {"--shots", settings.shots});
            for (Fields& f : runChild(child)) results.push_back(f);
        }
    const std::vector<Fields> headless = runChild({"--headless", "1"});
    const double headlessMb = headless.empty() ? -1 : number(headless.front(), "peak_mb");

    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    cpu_set_t allowed;
    const int usable =
        sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : int(cores);
    std::printf(
        "render at %dx%d on %d of %ld cores: %d timed frames, then %d held to 60 a second\n",
        settings.width, settings.height, usable, cores, settings.frames, settings.cappedFrames);
    std::printf("%-9s %-9s %-7s %7s %9s %8s %11s %9s %8s %8s %7s %9s\n", "scene", "path", "quality",
                "fps", "median ms", "p99 ms", "cpu ms/frm", "cores@60", "peak MB", "over bare",
                "draws", "instances");
    for (const Fields& f : results) {
        const std::string path = f.at("path");
        std::printf("%-9s %-9s %-7s %7.1f %9.2f %8.2f %11.2f %9.2f %8.1f %8.1f %7.0f %9.0f\n",
                    f.at("scene").c_str(), path.c_str(), f.at("quality").c_str(), number(f, "fps"),
                    number(f, "median_ms"), number(f, "p99_ms"), number(f, "cpu_ms"),
                    number(f, "cores60"), number(f, "peak_mb"), number(f, "peak_mb") - bare[path],
                    number(f, "draw_calls"), number(f, "instances"));
    }
    for (const auto& [path, mb] : bare)
        std::printf("bare GL ES window (%s): peak %.1f MB\n", path.c_str(), mb);
    std::printf("level 1 played headless: peak %.1f MB\n", headlessMb);

    std::printf("targets:\n");
    for (const Fields& f : results) {
        const std::string scene = f.at("scene"), path = f.at("path");
        if (scene == "level1" && path == "window")
            std::printf("  level 1 at >= 90 fps in a window (run it on two cores): %.1f  %s\n",
                        number(f, "fps"), verdict(number(f, "fps") >= 90));
        if ((scene == "level1" || scene == "menu") && path == paths.back()) {
            // Below the cap the frames never wait, so the cores are not those of 60 fps.
            const bool held = number(f, "capped_fps") >= 57;
            std::printf("  %s at <= 1.5 cores held to 60 fps (%s): %.2f at %.1f fps  %s\n",
                        scene.c_str(), path.c_str(), number(f, "cores60"), number(f, "capped_fps"),
                        held ? verdict(number(f, "cores60") <= 1.5) : "UNKNOWN, 60 fps not held");
        }
        if (scene == "level1" && path == paths.back()) {
            const double over = number(f, "peak_mb") - bare[path];
            const double most = f.at("quality") == "Low" ? 30 : 35;
            std::printf("  level 1 at <= %.0f MB over a bare GL ES window (%s, %s): %.1f  %s\n",
                        most, path.c_str(), f.at("quality").c_str(), over, verdict(over <= most));
        }
    }
    std::printf("  level 1 played headless at <= 25 MB: %.1f  %s\n", headlessMb,
                verdict(headlessMb >= 0 && headlessMb <= 25));

    if (machine) {
        for (const Fields& f : results) {
            std::printf("render");
            for (const auto& [key, value] : f) std::printf(" %s=%s", key.c_str(), value.c_str());
            std::printf(" over_bare_mb=%.1f cores=%d\n", number(f, "peak_mb") - bare[f.at("path")],
                        usable);
        }
        for (const auto& [path, mb] : bare)
            std::printf("render bare=%s peak_mb=%.1f cores=%d\n", path.c_str(), mb, usable);
        std::printf("render headless=level1 peak_mb=%.1f cores=%d\n", headlessMb, usable);
    }
    return 0;
}
