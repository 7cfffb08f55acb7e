// The whole level scene run headless: every tick, the physics and the interface's
// systems, no rendering. A scripted ride (full throttle, a back flip off the
// kicker) repeats from a fresh load of the scene; each frame is timed.
//
//   bench_level [frames]     (default 30000 frames of 1/60 s)
//
// Prints the scene load time, ms per frame (median, p99, max) and simulated
// seconds per wall-clock second.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bike/motorcycle_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/bullet/bullet_physics.h"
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

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 30000;
    constexpr float frameSeconds = 1.0f / 60;
    constexpr double rideSeconds = 20;  // then the level starts again

    kv::setLogLevel(kv::LogLevel::warn);
    kv::MemoryStore store;
    kv::setStore(&store);
    store.setInt("LevelNumber", 1);
    kv::Engine engine(std::string(KORVANE_SOURCE_DIR) + "/assets", &kv::createBulletPhysics);
    kv::ui::UiSystem ui;
    kv::InputSystem input;
    kv::AudioSystem audio;
    engine.addSystem(&ui);
    engine.addSystem(&audio);
    engine.addSystem(&input);

    std::vector<double> loads;
    std::vector<double> frameMs;
    frameMs.reserve(frames);
    const auto wallStart = Clock::now();
    double rideStart = 0;
    Rider rider;
    bool needLoad = true;
    for (int f = 0; f < frames; ++f) {
        if (needLoad) {
            const auto loadStart = Clock::now();
            engine.world().loadSceneNow("Main");
            loads.push_back(millisecondsSince(loadStart));
            rideStart = kv::time().time;
            rider = Rider{};
            needLoad = false;
        }
        if (Motorcycle_Controller::instance) rider.drive(*Motorcycle_Controller::instance);
        const auto start = Clock::now();
        engine.runFrame(frameSeconds);
        frameMs.push_back(millisecondsSince(start));
        needLoad = kv::time().time - rideStart >= rideSeconds;
    }
    const double wallSeconds = millisecondsSince(wallStart) / 1000;

    engine.removeSystem(&input);
    engine.removeSystem(&audio);
    engine.removeSystem(&ui);

    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) { return sorted[static_cast<size_t>(q * (sorted.size() - 1))]; };
    double frameTotal = 0;
    for (double ms : frameMs) frameTotal += ms;
    std::sort(loads.begin(), loads.end());
    std::printf("level scene \"Main\", %d frames of 1/60 s, %zu loads\n", frames, loads.size());
    std::printf("scene load:            median %.2f ms\n", loads[loads.size() / 2]);
    std::printf("ms per frame:          median %.4f  p99 %.4f  max %.4f\n", at(0.5), at(0.99),
                sorted.back());
    std::printf("simulated s per wall s: %.0f (frames only: %.0f)\n",
                frames * frameSeconds / wallSeconds, frames * frameSeconds / (frameTotal / 1000));
    kv::setStore(nullptr);
    return 0;
}
