// Drawing a course at 1280 x 720 with the off-screen video driver: a 300 m
// track, 200 props, a looping particle effect and an in-level interface, with
// the camera riding along the track. Prints frames per second, the median and
// 99th percentile frame time, the draw calls of a frame and the peak memory.
//
//   bench_render [frames] [shots-folder]
//     frames: default 2000; run it under `taskset -c 0,1` for two cores
//     shots-folder: also writes course-<frame>.png there at a few points of the ride
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../common/timing.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "platform/window/sdl/sdl_platform.h"

namespace kv::bench {
namespace {

constexpr float trackLength = 300;

// User and system time of every thread of the process (the rasteriser's too).
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

float trackHeight(float x) {
    return 1.5f * std::sin(x * 0.05f) + 0.8f * std::sin(x * 0.17f + 1.0f) +
           0.3f * std::sin(x * 0.61f);
}

// The course as a scene file: everything a level draws, in the sizes a level has.
std::string courseScene() {
    std::ostringstream s;
    s << R"({"format": 1, "objects": [
  {"name": "Camera", "position": [0, 4, 14], "euler": [-8, 0, 0], "components": [{"type": "Camera", "fieldOfView": 55}]},
  {"name": "Sun", "euler": [-42, -50, 0], "components": [{"type": "DirectionalLight"}]},
  {"name": "Environment", "components": [{"type": "Environment"}]},
  {"name": "Track", "components": [{"type": "MeshRenderer", "mesh": "track", "material": "materials/Dirt.json", "castShadows": false},
    {"type": "TrackProfile", "depth": 6, "thickness": 3, "points": [)";
    for (float x = -10; x <= trackLength + 10; x += 1.0f)
        s << (x > -10 ? ", " : "") << "[" << x << ", " << trackHeight(x) << "]";
    s << "]}]},\n";
    const char* shapes[] = {"box", "cylinder", "sphere", "box", "capsule"};
    const char* materials[] = {"Crate", "Barrel", "Rock", "Barrier", "Barrel"};
    s << R"(  {"name": "Props", "children": [)";
    for (int i = 0; i < 200; ++i) {
        const float x = 1.5f * float(i);
        const float z = float((i * 7) % 5) - 2.0f;
        const int kind = (i * 3) % 5;
        s << (i ? ",\n" : "\n") << R"(    {"name": "Prop )" << i << R"(", "position": [)" << x
          << ", " << trackHeight(x) + 0.5f << ", " << z << R"(], "euler": [0, )" << (i * 37) % 90
          << R"(, 0], "components": [{"type": "MeshRenderer", "mesh": ")" << shapes[kind]
          << R"(", "material": "materials/)" << materials[kind] << R"(.json"}]})";
    }
    s << R"(]},
  {"name": "Dust", "position": [0, 0.5, 1], "components": [{"type": "ParticleEffect", "rate": 60, "lifetime": 2,
    "speed": 1.5, "spread": 40, "size": 0.4, "endSize": 1.2, "startColor": "#d8c0a0c0", "endColor": "#d8c0a000"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Coins", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
      "offset": [-24, 24], "size": [220, 64]}, {"type": "Image", "color": "#14202ecc"}], "children": [
      {"name": "Coin", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
        "offset": [12, 0], "size": [44, 44]}, {"type": "Image", "picture": "textures/ui_coin.png"}]},
      {"name": "Amount", "components": [{"type": "TextLabel", "text": "12 345", "fontSize": 30, "color": "#ffd34d", "alignment": "middleRight"}]}]},
    {"name": "Pause", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
      "offset": [24, 24], "size": [80, 80]}, {"type": "Image", "picture": "textures/ui_pause.png"}, {"type": "Button"}]},
    {"name": "Lives", "components": [{"type": "TextLabel", "text": "Lives 3   Flips 2   Level 12", "fontSize": 26, "color": "#ffffff",
      "alignment": "upperCenter"}]},
    {"name": "Boost", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
      "offset": [0, -28], "size": [420, 26]}, {"type": "Image", "color": "#f1c40f", "fillMethod": "horizontal", "fillAmount": 0.6}]})";
    const char* buttons[] = {"ui_brake", "ui_lean_back", "ui_lean_forward", "ui_throttle"};
    for (int i = 0; i < 4; ++i)
        s << R"(,
    {"name": "Drive )"
          << i << R"(", "components": [{"type": "RectTransform", "anchorMin": [)" << (i < 2 ? 0 : 1)
          << R"(, 1], "anchorMax": [)" << (i < 2 ? 0 : 1) << R"(, 1], "pivot": [)"
          << (i < 2 ? 0 : 1) << R"(, 1], "offset": [)"
          << (i < 2 ? 30 + i * 170 : -30 - (3 - i) * 170)
          << R"(, -30], "size": [150, 150]}, {"type": "Image", "color": "#ffffff60"}, {"type": "Button"}], "children": [
      {"name": "Icon", "components": [{"type": "RectTransform", "size": [90, 90]}, {"type": "Image", "picture": "textures/)"
          << buttons[i] << R"(.png"}]}]})";
    s << "]}\n]}\n";
    return s.str();
}

}  // namespace
}  // namespace kv::bench

int main(int argc, char** argv) {
    using namespace kv;
    using namespace kv::bench;
    const int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
    const std::string shots = argc > 2 ? argv[2] : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setLogLevel(LogLevel::warn);

    const auto sceneFile = std::filesystem::temp_directory_path() / "korvane-bench-course.json";
    std::ofstream(sceneFile) << courseScene();

    Engine engine(std::string(KORVANE_SOURCE_DIR) + "/assets");
    SdlPlatform platform({.capFrameRate = false});
    ui::UiSystem ui;
    engine.addSystem(&platform);
    engine.addSystem(&ui);
    platform.setUiSystem(&ui);
    engine.world().loadSceneFile(sceneFile.string());
    GameObject* camera = engine.world().find("Camera");
    GameObject* dust = engine.world().find("Dust");

    // The camera and the dust ride along the track and back, as they would follow a bike.
    int frame = 0;
    auto ride = [&] {
        const float t = float(frame++) / 60.0f;
        const float x = trackLength * 0.5f * (1 - std::cos(t * 0.1f));
        camera->setPosition({x, trackHeight(x) + 4, 14});
        dust->setPosition({x, trackHeight(x) + 0.3f, 1});
        engine.runFrame(1.0f / 60);
    };
    for (int i = 0; i < 60; ++i) ride();  // textures, glyphs and particles settle

    Samples samples;
    const double cpuBefore = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) samples.time(ride);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuPerFrame = (cpuSeconds() - cpuBefore) / frames;

    const auto& counts = platform.lastFrameCounts();
    std::printf(
        "render: 1280x720, %d frames, %d draw calls and %d instances a frame, %d UI elements\n",
        frames, counts.drawCalls, counts.instances, counts.uiElements);
    std::printf("%-48s %10.1f fps\n", "frames per second", double(frames) / seconds);
    samples.print("frame time", "ms", 0.001);
    std::printf("%-48s %10.3f ms (all threads)\n", "processor time per frame", cpuPerFrame * 1000);
    std::printf("peak memory %.1f MB\n", peakMemoryMb());
    // Pictures after the timed frames, so writing them costs the measurement nothing.
    if (!shots.empty()) {
        std::filesystem::create_directories(shots);
        for (int shot : {60, 400, 900, 1500}) {
            frame = shot;
            ride();
            if (const auto image = platform.captureAll())
                writePng(*image, shots + "/course-" + std::to_string(shot) + ".png");
        }
    }
    std::filesystem::remove(sceneFile);
    return 0;
}
