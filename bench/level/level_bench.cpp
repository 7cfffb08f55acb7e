// The whole level scene run headless: every tick, the physics and the interface's
// systems, no rendering. A scripted ride (full throttle, a back flip off the
// kicker) repeats from a fresh load of the scene; each frame is timed.
//
//   bench_level [frames]     (default 30000 frames of 1/60 s)
//
// Prints the scene load time (the level chosen is built in the first frame, timed with the
// frames), ms per frame (median, p99, max) and simulated seconds per wall-clock second.
// Then every level in turn: its load time (median of three loads of the scene with that
// level chosen, each with its first frame) and its frame cost over its
// kept ride (assets/rides/levelNN.ride, start to finish), with the slowest of each
// named. Last, the restart from the pause panel on level 1 and on the largest level (the
// largest level file), forty times each: from the press (the Restart button's click, and the
// restart key let go) to the end of the new attempt's first frame (median and 90th
// percentile), and how many frames the old attempt ran after the press.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "../common/bench_game.h"
#include "app/ride/ride_file.h"
#include "app/ride/ride_player.h"
#include "bike/motorcycle_controller.h"
#include "hud/gui_controller.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"
#include "platform/ui/widgets.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The body's turn about z as a signed angle, -180..180.
float pitchOf(const Motorcycle_Controller& bike) {
    const float z = kv::eulerDegrees(bike.body->rotation()).z;
    return z > 180 ? z - 360 : z;
}

// Full throttle; from the moment the bike leaves the kicker, lean back until it
// has turned most of a back flip, then lean forward while it still spins fast.
struct Rider {
    bool leftKicker = false;
    float turned = 0;
    float lastPitch = 0;

    void drive(Motorcycle_Controller& bike) {
        bike.accelerate = true;
        leftKicker = leftKicker || (bike.body->position().x > 160 && bike.inAir);
        const float pitch = pitchOf(bike);
        turned += std::remainder(pitch - lastPitch, 360.0f);
        lastPitch = pitch;
        bike.left = leftKicker && turned < 290;
        bike.right =
            leftKicker && !bike.left && bike.inAir && bike.body->angularVelocity().z > 1.5f;
    }
};

}  // namespace

using kv::bench::BenchGame;

struct LevelCost {
    int level = 0;
    double loadMs = 0;   // median of the loads
    double frameMs = 0;  // median frame of the ride
    double p99Ms = 0;
    size_t frames = 0;
    bool finished = false;
};

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * (values.size() - 1))];
}

// Each level's loads in an engine of their own, and its ride in another, so the ride starts
// at game time 0 as the recorded one did.
LevelCost measureLevel(kv::KeyStore& store, int level) {
    constexpr int loadsPerLevel = 3;
    store.setInt("LevelNumber", level);
    std::vector<double> loads;
    {
        BenchGame loading;
        for (int i = 0; i < loadsPerLevel; ++i) {
            // With its first frame, where the chosen level is switched on (and built).
            const auto start = Clock::now();
            loading.engine.world().loadSceneNow("Main");
            loading.engine.runFrame(1.0f / 60);
            loads.push_back(millisecondsSince(start));
        }
    }

    BenchGame game;
    kv::Engine& engine = game.engine;
    char file[64];
    std::snprintf(file, sizeof file, "/assets/rides/level%02d.ride", level);
    korvane::Ride ride = korvane::readRideFile(std::string(KORVANE_SOURCE_DIR) + file);
    store.setInt("LevelNumber", ride.level);
    store.setInt("SelectedHero", ride.hero);
    store.setInt("SelectedBike", ride.bike);
    store.deleteKey("crashed");
    store.deleteKey("Respawn");
    kv::input().releaseAll();  // nothing held over from the last level's ride
    korvane::RidePlayer player(std::move(ride), game.ui);
    game.runBefore(&player);
    engine.time().timeScale = player.ride().timeScale;
    engine.world().loadSceneNow("Main");
    std::vector<double> frames;
    while (!player.done()) {
        const auto start = Clock::now();
        engine.runFrame(player.nextFrameSeconds());
        frames.push_back(millisecondsSince(start));
    }
    return {level,
            quantile(loads, 0.5),
            quantile(frames, 0.5),
            quantile(frames, 0.99),
            frames.size(),
            player.outcome() == korvane::RideOutcome::finished};
}

// Level 1 ridden again and again by the scripted rider, each ride from a fresh load.
struct RepeatedRide {
    std::vector<double> loads;
    std::vector<double> frameMs;
    double wallSeconds = 0;
};

RepeatedRide rideLevelOneRepeatedly(kv::KeyStore& store, int frames, float frameSeconds) {
    constexpr double rideSeconds = 20;  // then the level starts again
    store.setInt("LevelNumber", 1);
    BenchGame game;
    kv::Engine& engine = game.engine;

    RepeatedRide run;
    run.frameMs.reserve(frames);
    const auto wallStart = Clock::now();
    double rideStart = 0;
    Rider rider;
    bool needLoad = true;
    for (int f = 0; f < frames; ++f) {
        if (needLoad) {
            const auto loadStart = Clock::now();
            engine.world().loadSceneNow("Main");
            run.loads.push_back(millisecondsSince(loadStart));
            rideStart = kv::time().time;
            rider = Rider{};
            needLoad = false;
        }
        if (Motorcycle_Controller::instance) rider.drive(*Motorcycle_Controller::instance);
        const auto start = Clock::now();
        engine.runFrame(frameSeconds);
        run.frameMs.push_back(millisecondsSince(start));
        needLoad = kv::time().time - rideStart >= rideSeconds;
    }
    run.wallSeconds = millisecondsSince(wallStart) / 1000;
    return run;
}

enum class RestartBy { button, key };

struct RestartCost {
    double ms = 0;         // the press to the end of the new attempt's first frame, median
    double p90Ms = 0;      // and its 90th percentile
    int framesBefore = 0;  // frames of the old attempt from the press, at most over the tries
};

// Each try rides the level for a second, pauses, then restarts it.
RestartCost measureRestart(kv::KeyStore& store, int level, RestartBy by) {
    constexpr int tries = 40;
    constexpr float frameSeconds = 1.0f / 60;
    BenchGame game;
    kv::Engine& engine = game.engine;
    store.setInt("LevelNumber", level);
    store.deleteKey("crashed");
    store.deleteKey("Respawn");
    engine.world().loadSceneNow("Main");
    std::vector<double> times;
    RestartCost cost;
    for (int t = 0; t < tries; ++t) {
        for (int f = 0; f < 60; ++f) engine.runFrame(frameSeconds);
        GUIController::instance->OnButtonPress("Pause");
        if (by == RestartBy::key) kv::input().pressKey("R");
        engine.runFrame(frameSeconds);
        const GUIController* old = GUIController::instance.get();
        const auto start = Clock::now();
        if (by == RestartBy::button)
            GUIController::instance->OnButtonPress("Restart");
        else
            kv::input().releaseKey("R");  // the pause panel's Restart clicks as the key lifts
        int framesBefore = 0;
        while (GUIController::instance.get() == old) {
            engine.runFrame(frameSeconds);
            ++framesBefore;
        }
        engine.runFrame(frameSeconds);  // the new attempt's first
        times.push_back(millisecondsSince(start));
        cost.framesBefore = std::max(cost.framesBefore, framesBefore);
    }
    cost.ms = quantile(times, 0.5);
    cost.p90Ms = quantile(times, 0.9);
    return cost;
}

// The level whose file is largest: the most to build again at a restart.
int largestLevel(int levelCount) {
    int largest = 1;
    std::uintmax_t largestBytes = 0;
    for (int level = 1; level <= levelCount; ++level) {
        char file[64];
        std::snprintf(file, sizeof file, "/assets/levels/level%02d.json", level);
        const std::uintmax_t bytes =
            std::filesystem::file_size(std::string(KORVANE_SOURCE_DIR) + file);
        if (bytes > largestBytes) {
            largest = level;
            largestBytes = bytes;
        }
    }
    return largest;
}

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 30000;
    constexpr float frameSeconds = 1.0f / 60;
    constexpr int levelCount = 30;

    kv::setLogLevel(kv::LogLevel::warn);
    kv::MemoryStore store;
    kv::setStore(&store);
    const RepeatedRide run = rideLevelOneRepeatedly(store, frames, frameSeconds);
    std::vector<LevelCost> levels;
    for (int level = 1; level <= levelCount; ++level) levels.push_back(measureLevel(store, level));

    const double frameTotal = std::accumulate(run.frameMs.begin(), run.frameMs.end(), 0.0);
    std::printf("level scene \"Main\", %d frames of 1/60 s, %zu loads\n", frames, run.loads.size());
    std::printf("scene load:            median %.2f ms\n", quantile(run.loads, 0.5));
    std::printf("ms per frame:          median %.4f  p99 %.4f  max %.4f\n",
                quantile(run.frameMs, 0.5), quantile(run.frameMs, 0.99), quantile(run.frameMs, 1));
    std::printf("simulated s per wall s: %.0f (frames only: %.0f)\n",
                frames * frameSeconds / run.wallSeconds,
                frames * frameSeconds / (frameTotal / 1000));
    std::printf("\nlevel  load ms  ride frames  ms per frame: median  p99     finished\n");
    for (const LevelCost& c : levels)
        std::printf("%5d  %7.2f  %11zu  %20.4f  %.4f  %s\n", c.level, c.loadMs, c.frames, c.frameMs,
                    c.p99Ms, c.finished ? "yes" : "no");
    const auto slowestLoad = std::max_element(levels.begin(), levels.end(),
                                              [](auto& a, auto& b) { return a.loadMs < b.loadMs; });
    const auto busiest = std::max_element(levels.begin(), levels.end(),
                                          [](auto& a, auto& b) { return a.frameMs < b.frameMs; });
    std::printf("slowest load:   level %d, %.2f ms\n", slowestLoad->level, slowestLoad->loadMs);
    std::printf("busiest frames: level %d, %.4f ms per frame\n", busiest->level, busiest->frameMs);
    const int largest = largestLevel(levelCount);
    for (const int level : {1, largest})
        for (const RestartBy by : {RestartBy::button, RestartBy::key}) {
            const RestartCost restart = measureRestart(store, level, by);
            std::printf(
                "restart by %-6s  level %2d: median %.2f ms, p90 %.2f ms to the new attempt's "
                "first frame (%s 50 ms), %d frame%s of the old one after the press\n",
                by == RestartBy::button ? "button" : "key R", level, restart.ms, restart.p90Ms,
                restart.p90Ms < 50 ? "under" : "OVER", restart.framesBefore,
                restart.framesBefore == 1 ? "" : "s");
        }
    kv::setStore(nullptr);
    return 0;
}
