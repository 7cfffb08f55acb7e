// One measurement in this process, printed as one "result ..." line of key=value pairs for the
// benchmark's driver (render_bench.cpp), which starts a process for each so every peak memory
// is the measured thing's own.
#pragma once

#include <string>

namespace kv::bench {

struct RunSettings {
    int frames = 1200;             // timed frames, as fast as they go
    int cappedFrames = 300;        // then frames held to 60 a second
    std::string shots;             // a folder for a picture of the scene after the timed frames
    std::string quality = "auto";  // "low", "medium", "high", or the renderer's own level
    int width = 1280;              // the window's size
    int height = 720;
};

// A scene drawn in a window ("window": the X server's; "offscreen": SDL's off-screen driver):
// "course" (the synthetic one), "menu" ("LevelSelection") or "level<N>" ("Main" at level N,
// ridden by its kept ride).
void measureScene(const std::string& scene, const std::string& path, const RunSettings& settings);
// A window with a GL ES 3.0 context that only clears and shows frames: the driver's own memory.
void measureBareWindow(const std::string& path);
// Level N ridden headless by its kept ride to its end: no window, no GL, no sound device.
void measureHeadlessPlay(int level);
// What each level of "Main" draws once it is set up: its mesh renderers and particle effects.
void countLevels();

}  // namespace kv::bench
