#include "scene_run.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "../common/bench_game.h"
#include "../common/timing.h"
#include "app/ride/ride_file.h"
#include "app/ride/ride_player.h"
#include "course_scene.h"
#include "platform/core/current.h"
#include "platform/input/input.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_scene.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"
#include "platform/window/picture.h"
#include "platform/window/sdl/sdl_platform.h"

namespace kv::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float frameSeconds = 1.0f / 60;

// User and system time of every thread of the process (the rasteriser's too).
double cpuSeconds() {
    // The clock values come as whole seconds plus microseconds: 2 s and 500000 us give 2.5. As
    // threads add up, the sum can grow faster than the wall clock.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Must run before SDL's video starts, because SDL reads the variable then. It replaces a value
// already set; with any other path the environment stays as it is.
void choosePath(const std::string& path) {
    if (path == "offscreen") setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

korvane::Ride keptRide(int level) {
    char file[64];
    std::snprintf(file, sizeof file, "/assets/rides/level%02d.ride", level);
    return korvane::readRideFile(std::string(KORVANE_SOURCE_DIR) + file);
}

// The saved keys a ride was ridden with, so the level scene sets up its level, rider and bike.
void useRideKeys(const korvane::Ride& ride) {
    store().setInt("LevelNumber", ride.level);
    store().setInt("SelectedHero", ride.hero);
    store().setInt("SelectedBike", ride.bike);
}

// Frames of a kept ride left when a level's pass ends: its rider crosses the finish after them,
// so riding is measured without the level complete panel.
constexpr size_t finishMarginFrames = 30;

// "level<N>" rides level N, "complete<N>" shows its complete panel after the ride.
int levelOf(const std::string& scene) {
    for (const char* prefix : {"level", "complete"})
        if (scene.rfind(prefix, 0) == 0) return std::atoi(scene.c_str() + std::strlen(prefix));
    return 0;
}

// Drives a scene frame after frame: a ride played back, or the course's camera moved along.
class SceneDriver {
  public:
    SceneDriver(const std::string& scene, BenchGame& game) : game_(game) {
        World& world = game.engine.world();
        if (scene == "course") {
            courseFile_ = std::filesystem::temp_directory_path() /
                          ("korvane-bench-course-" + std::to_string(getpid()) + ".json");
            std::ofstream(courseFile_) << courseScene();
            world.loadSceneFile(courseFile_.string());
            camera_ = world.find("Camera");
            dust_ = world.find("Dust");
        } else if (scene == "menu") {
            world.loadSceneNow("LevelSelection");
        } else {
            korvane::Ride ride = keptRide(levelOf(scene));
            useRideKeys(ride);
            game.engine.time().timeScale = ride.timeScale;
            player_.emplace(std::move(ride), game.ui);
            game.runBefore(&*player_);
            world.loadSceneNow("Main");
        }
    }
    ~SceneDriver() {
        if (!courseFile_.empty()) std::filesystem::remove(courseFile_);
    }
    SceneDriver(const SceneDriver&) = delete;
    SceneDriver& operator=(const SceneDriver&) = delete;

    // The camera and the dust ride along the course and back, as they would follow a bike;
    // a level runs its ride's frames, then goes on at 1/60 s with no input.
    void frame() {
        if (camera_) {
            const float t = float(frame_) / 60.0f;
            const float x = courseLength * 0.5f * (1 - std::cos(t * 0.1f));
            camera_->setPosition({x, courseHeight(x) + 4, 14});
            dust_->setPosition({x, courseHeight(x) + 0.3f, 1});
        }
        ++frame_;
        game_.engine.runFrame(player_ && !player_->done() ? player_->nextFrameSeconds()
                                                          : frameSeconds);
    }
    size_t rideFrames() const { return player_ ? player_->framesPlayed() : 0; }
    // The ride is about to cross the finish (or has).
    bool nearFinish() const {
        return player_ && (player_->done() || player_->framesPlayed() + finishMarginFrames >=
                                                  player_->ride().frames.size());
    }
    bool rideDone() const { return player_ && player_->done(); }

  private:
    BenchGame& game_;
    std::filesystem::path courseFile_;
    GameObject* camera_ = nullptr;
    GameObject* dust_ = nullptr;
    std::optional<korvane::RidePlayer> player_;
    int frame_ = 0;
};

// A fresh game on the window with its scene, settled: each pass of a level's ride starts at
// game time 0 as the recorded ride did.
struct ScenePass {
    ScenePass(const std::string& scene, SdlPlatform& platform) {
        game.runBefore(&platform);
        platform.setUiSystem(&game.ui);
        driver.emplace(scene, game);
        if (scene.rfind("complete", 0) == 0)
            while (!driver->rideDone()) driver->frame();
        for (int i = 0; i < 60; ++i) driver->frame();  // textures, glyphs and particles settle
    }
    BenchGame game;
    std::optional<SceneDriver> driver;
};

// Wall and processor time over the measured frames only, not the passes' loading between them.
class FrameClock {
  public:
    void start() {
        wallStart_ = Clock::now();
        cpuStart_ = cpuSeconds();
    }
    void stop() {
        wall_ += std::chrono::duration<double>(Clock::now() - wallStart_).count();
        cpu_ += cpuSeconds() - cpuStart_;
    }
    double wallSeconds() const { return wall_; }
    double processorSeconds() const { return cpu_; }

  private:
    Clock::time_point wallStart_;
    double cpuStart_ = 0;
    double wall_ = 0;
    double cpu_ = 0;
};

}  // namespace

void measureScene(const std::string& scene, const std::string& path, const RunSettings& settings) {
    choosePath(path);
    MemoryStore store;
    setStore(&store);
    size_t passes = 0;
    {
        // Made before the game and gone after it, so the scene's meshes go while GL lives.
        SdlPlatform platform(
            {.width = settings.width, .height = settings.height, .capFrameRate = true});
        // The level the game would start at on this renderer, unless one is asked for.
        const RenderQuality quality =
            qualityNamed(settings.quality).value_or(qualityForRenderer(platform.glRenderer()));
        RenderScene::current().setQuality(quality);
        auto pass = std::make_unique<ScenePass>(scene, platform);
        passes = 1;
        // A level's ride starts again before its finish, its loading left out of the figures.
        const auto frame = [&](FrameClock& clock, float targetFrameRate) {
            if (scene.rfind("level", 0) == 0 && pass->driver->nearFinish()) {
                clock.stop();
                pass.reset();
                pass = std::make_unique<ScenePass>(scene, platform);
                ++passes;
                clock.start();
            }
            // The level's interface sets the game's frame rate as it starts (and at a
            // restart), so each frame sets its own.
            pass->game.engine.time().targetFrameRate = targetFrameRate;
            pass->driver->frame();
        };

        Samples samples;
        double drawCalls = 0, instances = 0;
        FrameClock clock;
        clock.start();
        for (int i = 0; i < settings.frames; ++i) {
            samples.time([&] { frame(clock, 0); });
            drawCalls += platform.lastFrameCounts().drawCalls;
            instances += platform.lastFrameCounts().instances;
        }
        clock.stop();
        const double seconds = clock.wallSeconds();
        const double cpuPerFrame = clock.processorSeconds() / settings.frames;

        // Held to 60 frames a second by the platform's own cap, as the game runs.
        FrameClock capped;
        capped.start();
        for (int i = 0; i < settings.cappedFrames; ++i) frame(capped, 60);
        capped.stop();
        const double cappedSeconds = capped.wallSeconds();
        const double cores = capped.processorSeconds() / cappedSeconds;

        if (!settings.shots.empty()) {
            std::filesystem::create_directories(settings.shots);
            if (const auto image = platform.captureAll())
                writePng(*image, settings.shots + "/" + scene + "-" + path + ".png");
        }
        std::printf(
            "result scene=%s path=%s quality=%s frames=%d fps=%.1f median_ms=%.3f p99_ms=%.3f "
            "cpu_ms=%.3f capped_frames=%d capped_fps=%.1f cores60=%.3f draw_calls=%.0f "
            "instances=%.0f passes=%zu",
            scene.c_str(), path.c_str(), std::string(qualityName(quality)).c_str(), settings.frames,
            settings.frames / seconds, samples.median() / 1000, samples.p99() / 1000,
            cpuPerFrame * 1000, settings.cappedFrames, settings.cappedFrames / cappedSeconds, cores,
            drawCalls / settings.frames, instances / settings.frames, passes);
        pass.reset();
        input().releaseAll();
    }
    setStore(nullptr);
    std::printf(" peak_mb=%.1f\n", peakMemoryMb());
}

void measureBareWindow(const std::string& path) {
    choosePath(path);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::printf("result bare=%s failed\n", path.c_str());
        return;
    }
    // SDL applies these to windows and contexts made afterwards, so they come before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          1280, 720, SDL_WINDOW_OPENGL);
    // Without a window there is no context either, so one test below covers both failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::printf("result bare=%s failed\n", path.c_str());
        return;
    }
    // Turns off waiting for the display's refresh. It acts on the current context, so it has to
    // follow the context's creation.
    SDL_GL_SetSwapInterval(0);
    for (int i = 0; i < 120; ++i) {
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    // Waits until the driver has carried out all queued work before the context goes.
    glFinish();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::printf("result bare=%s peak_mb=%.1f\n", path.c_str(), peakMemoryMb());
}

void measureHeadlessPlay(int level) {
    MemoryStore store;
    setStore(&store);
    size_t frames = 0;
    {
        BenchGame game;
        SceneDriver driver("level" + std::to_string(level), game);
        do {
            driver.frame();
            ++frames;
        } while (driver.rideFrames() < frames);  // until the ride is played out
        input().releaseAll();
    }
    setStore(nullptr);
    std::printf("result headless=level%d frames=%zu peak_mb=%.1f\n", level, frames, peakMemoryMb());
}

void countLevels() {
    MemoryStore store;
    setStore(&store);
    for (int level = 1; level <= 30; ++level) {
        // A new game for each level, so nothing counted for one level is left from the level
        // before.
        BenchGame game;
        // Only the ride's level, hero and bike are used; the ride itself is not played.
        useRideKeys(keptRide(level));
        game.engine.world().loadSceneNow("Main");
        // Two frames without input let the level set itself up before its contents are counted.
        for (int i = 0; i < 2; ++i) game.engine.runFrame(frameSeconds);
        const RenderScene& drawn = RenderScene::current();
        std::printf("result census=%d renderers=%zu effects=%zu\n", level, drawn.renderers().size(),
                    drawn.particleEffects().size());
    }
    setStore(nullptr);
}

}  // namespace kv::bench
