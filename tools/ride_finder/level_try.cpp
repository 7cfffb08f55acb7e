/*
 * Runs the real game headless for a single ride and reports how it went. The level and rider go in
 * through a scratch store of saved keys, then "Main" is loaded and the engine is stepped with a
 * fixed frame time. On each frame after the first the bike is read into a BikeView, the pilot
 * turns that into keys, and only the keys that changed are pressed or released before the engine
 * runs. The ride ends on a stall, a finish, a crash or the frame limit.
 */
#include "level_try.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/app.h"
#include "app/command_line.h"
#include "app/config.h"
#include "app/data_folder.h"
#include "app/platform_setup.h"
#include "app/ride/ride_outcome.h"
#include "app/ride/ride_recorder.h"
#include "bike/motorcycle_controller.h"
#include "level/body_trigger.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/layers.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

namespace ride_finder {
namespace {

constexpr float frameSeconds = 1.0f / 60;
constexpr float stallSeconds = 4;  // no headway for this long: the bike is stuck
constexpr float stallHeadway = 0.5f;

// Notes the first thing the rider's body touches that ends the ride.
class CrashWitness : public kv::Behaviour {
  public:
    // Both must be set before the first trigger, as the handler reads into[0] straight away. The
    // buffer is the TryResult's, which outlives the engine.
    char* into = nullptr;
    size_t size = 0;
    void onTriggerEntry(kv::Collider& other) override {
        const std::string& tag = other.gameObject().tag();
        // Text already in the buffer means an earlier touch was noted, and the first one stays.
        if (into[0] != 0 || tag == "Finish" || tag == "Checkpoint" || tag == "EndCube") return;
        std::snprintf(into, size, "%s (tag \"%s\")", other.gameObject().name().c_str(),
                      tag.c_str());
    }
};

// Turns the body's own x axis into the world and takes its angle in the x-y plane: (1, 0) gives 0,
// (0, 1) gives 90.
float pitchOf(const kv::RigidBody& body) {
    const kv::Vec3 forward = body.rotation() * kv::Vec3(1, 0, 0);
    return glm::degrees(std::atan2(forward.y, forward.x));
}

BikeView look(Motorcycle_Controller& bike, uint32_t groundLayers) {
    BikeView view;
    view.pitch = pitchOf(*bike.body);
    view.spin = glm::degrees(bike.body->angularVelocity().z);
    view.inAir = bike.inAir;
    view.position = bike.body->position();
    view.speed = bike.body->velocity().x;
    const kv::Vec3 down{0, -1, 0};
    kv::RaycastHit hit;
    // Asked only while the bike counts as grounded, so that a jump is not taken for a wheelie.
    view.frontWheelUp =
        !bike.inAir && !kv::raycast(bike.frontWheel->position(), down, 0.7f, hit, groundLayers);
    // Ground climbing at 30 degrees has the normal (-0.5, 0.87), and atan2(0.5, 0.87) gives 30
    // back. No ground within 40 leaves the slope at 0.
    if (kv::raycast(view.position, down, 40, hit, groundLayers))
        view.groundSlope = glm::degrees(std::atan2(-hit.normal.x, hit.normal.y));
    return view;
}

// The chosen bike is in place only after frame 0, so rideLevel does not call this earlier.
Motorcycle_Controller& bike() {
    return *Motorcycle_Controller::instance;
}

// Presses and lets go of the driving keys so they are held as `keys` says.
void hold(const Keys& keys, Keys& held) {
    // Sends a key only when its state changes; `now` remembers what was sent last.
    const auto set = [](bool want, bool& now, const char* key) {
        if (want == now) return;
        if (want)
            kv::input().pressKey(key);
        else
            kv::input().releaseKey(key);
        now = want;
    };
    set(keys.throttle, held.throttle, "Up");
    set(keys.brake, held.brake, "Down");
    set(keys.back, held.back, "Left");
    set(keys.forward, held.forward, "Right");
}

}  // namespace

const char* tryEndName(TryEnd end) {
    switch (end) {
        case TryEnd::finished:
            return "finished";
        case TryEnd::crashed:
            return "crashed";
        case TryEnd::stalled:
            return "stalled";
        case TryEnd::outOfTime:
            return "out of time";
    }
    return "?";
}

TryResult rideLevel(const TrySettings& settings, const Decide& pilot) {
    korvane::ScratchDataFolder scratch;
    kv::logToFolder(scratch.path().string());
    kv::setLogLevel(kv::LogLevel::warn);
    // No simulated adverts: their loading keeps real time, and nothing may hold the ride.
    korvane::Config config;
    config.adverts.mode = korvane::AdvertMode::off;
    korvane::handDeploymentValuesToTheGame(config);
    // Declared outside the inner block because the store is handed over as a raw pointer and stays
    // set until the engine is gone.
    auto savedKeys = kv::SqliteStore::open(scratch.path() / "saved-keys.db");
    kv::setStore(savedKeys.get());
    kv::store().setInt(korvane::keys::levelNumber, settings.level);
    kv::store().setInt(korvane::keys::selectedHero, 0);
    kv::store().setInt(korvane::keys::selectedBike, 0);

    korvane::Options options;
    options.headless = true;
    TryResult result;
    {
        auto platform = korvane::PlatformSetup::create(options, config, scratch.path());
        kv::Engine engine(settings.assets.string(), korvane::physicsFactory());
        engine.time().targetFrameRate = config.window.targetFps;
        korvane::RideRecorder recorder(settings.rideFile, platform->pointers());
        platform->attach(engine, &recorder);
        engine.world().loadSceneNow("Main");

        if (settings.witnessCrash) {
            auto* witness = BodyTrigger::instance->gameObject().addComponent<CrashWitness>();
            witness->into = result.hit;
            witness->size = sizeof result.hit;
        }
        // With the bike's and rider's layers left in, the rays cast down from the bike could hit
        // those instead of the ground.
        const uint32_t groundLayers =
            kv::defaultRaycastLayers() & ~engine.world().layers().maskOf({"Motorcycle", "Ragdoll"});
        float headwayX = 0;
        int sinceHeadway = 0;
        Keys held;
        const int maxFrames = int(settings.maxSeconds / frameSeconds);
        for (; result.frames < maxFrames; ++result.frames) {
            // The level's set-up puts the chosen bike in place in the first frame.
            if (result.frames > 0) hold(pilot(look(bike(), groundLayers)), held);
            // Flips are told from the rise in score within one frame: exactly 100 or exactly 150,
            // each adding one.
            const int scoreBefore = Motorcycle_Controller::score;
            engine.runFrame(frameSeconds);
            result.backFlips += Motorcycle_Controller::score - scoreBefore == 100;
            result.frontFlips += Motorcycle_Controller::score - scoreBefore == 150;
            const float x = bike().body->position().x;
            if (result.frames == 0) {
                result.startX = result.furthestX = headwayX = x;
                if (kv::GameObject* finish = engine.world().findWithTag("Finish"))
                    result.finishX = finish->position().x;
            }
            result.furthestX = std::max(result.furthestX, x);
            // The mark moves only when the bike is more than 0.5 past it, so rocking back and
            // forth is no headway. With the mark at 10, x = 10.4 lets the count run on, while 10.6
            // sets it back to zero. About 240 frames in a row without headway end the try.
            if (x > headwayX + stallHeadway) {
                headwayX = x;
                sinceHeadway = 0;
            } else if (++sinceHeadway > int(stallSeconds / frameSeconds)) {
                result.end = TryEnd::stalled;
                break;
            }
            // A held frame ran no behaviour: its flags may still be the last ride's.
            if (engine.time().held) continue;
            const korvane::RideOutcome outcome = korvane::rideOutcome();
            if (outcome == korvane::RideOutcome::riding) continue;
            result.end =
                outcome == korvane::RideOutcome::finished ? TryEnd::finished : TryEnd::crashed;
            // The break skips the loop's own increment, so the last frame is counted here: a
            // finish in the pass with frames at 99 gives 100.
            ++result.frames;
            break;
        }
        result.score = Motorcycle_Controller::score;
        result.endPosition = bike().body->position();
        result.endPitch = pitchOf(*bike().body);
        result.endSpeed = bike().body->velocity().x;
        result.endInAir = bike().inAir;
        // A failure to record is only printed; the result does not show it.
        const std::string failures = recorder.finishRun();
        if (!failures.empty()) std::fprintf(stderr, "korvane_ride_finder: %s", failures.c_str());
    }
    kv::setStore(nullptr);
    return result;
}

}  // namespace ride_finder
