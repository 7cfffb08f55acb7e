#include "app/ride/ride_recorder.h"

#include <cstdio>

#include "app/ride/ride_outcome.h"
#include "platform/core/game_time.h"
#include "platform/core/log.h"
#include "platform/engine/state_hash.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"
#include "state/saved_keys.h"

namespace korvane {
namespace {

bool isTouch(kv::InputEvent::Kind kind) {
    return kind != kv::InputEvent::Kind::keyDown && kind != kv::InputEvent::Kind::keyUp &&
           kind != kv::InputEvent::Kind::keyHeld && kind != kv::InputEvent::Kind::tilt;
}

}  // namespace

RideRecorder::RideRecorder(std::optional<std::filesystem::path> file,
                           const kv::ui::UiSystem& pointers, WinHandler onWin)
    : file_(std::move(file)), pointers_(pointers), onWin_(std::move(onWin)) {
    kv::input().setTap(this);
}

RideRecorder::~RideRecorder() {
    kv::input().setTap(nullptr);
}

bool RideRecorder::admit(const kv::InputEvent& event) {
    kv::InputEvent kept = event;
    if (isTouch(event.kind))
        kept.position = toReferencePixels(event.position, pointers_.windowSize());
    pending_.push_back(std::move(kept));
    return true;
}

void RideRecorder::frameStart() {
    // The engine has decided before the systems' turns whether an advert holds this frame.
    if (attempt_) attempt_->seconds += kv::time().unscaledDelta;
    if (ride_)
        ride_->frames.push_back({kv::time().unscaledDelta, std::move(pending_), kv::time().held});
    pending_.clear();
}

void RideRecorder::render() {
    // A held frame ran no behaviour, so the flags may still be the last ride's.
    const RideOutcome outcome = kv::time().held ? RideOutcome::riding : rideOutcome();
    if (!ride_ && attempt_ && outcome == RideOutcome::finished) {
        // The ride ended at a crash; the rider, put back at a checkpoint, has finished.
        const LevelWin win{attempt_->level, attempt_->seconds, std::nullopt, std::nullopt};
        attempt_.reset();
        handOn(win);
    }
    if (!ride_ || ride_->frames.empty()) return;
    // Without a ride file only a ride that ends here is kept, so only its last state is hashed.
    if (file_ || outcome != RideOutcome::riding)
        ride_->endStateHash = kv::worldStateHash(kv::world());
    if (!kv::time().held) poses_.sample(kv::time().time, outcome != RideOutcome::riding);
    if (outcome != RideOutcome::riding) endRide(outcome == RideOutcome::finished);
}

void RideRecorder::sceneLoaded() {
    if (ride_) endRide(false);  // a restart, or another scene
    attempt_.reset();
    if (kv::world().activeSceneName() == "Main") startRide();
}

void RideRecorder::startRide() {
    Ride ride;
    ride.level = kv::store().getInt(keys::levelNumber);
    ride.hero = kv::store().getInt(keys::selectedHero);
    ride.bike = kv::store().getInt(keys::selectedBike);
    ride.timeScale = kv::time().timeScale;
    if (ride.level < 1 || ride.level > rideLevels || ride.hero < 0 || ride.hero >= rideHeroes ||
        ride.bike < 0 || ride.bike >= rideBikes) {
        const std::string why = "ride not recorded: the saved keys LevelNumber " +
                                std::to_string(ride.level) + ", SelectedHero " +
                                std::to_string(ride.hero) + ", SelectedBike " +
                                std::to_string(ride.bike) +
                                " name no level, rider and bike (expected 1..30, 0..3, 0..2)";
        kv::log(kv::LogLevel::warn, "{}", why);
        if (file_) std::fprintf(stderr, "korvane: %s\n", why.c_str());
        return;
    }
    // What is still held when the level starts is held from the ride's first frame, so the
    // replay, which starts from nothing, starts from the same input.
    std::vector<kv::InputEvent> held;
    for (const std::string& key : kv::input().heldKeys())
        held.push_back(kv::InputEvent::ofKey(kv::InputEvent::Kind::keyHeld, key));
    for (const kv::Touch& t : kv::input().touches())
        if (t.lasting())
            held.push_back(
                kv::InputEvent::ofTouch(kv::InputEvent::Kind::touchHeld, t.id,
                                        toReferencePixels(t.position, pointers_.windowSize())));
    if (kv::input().acceleration() != kv::Vec3(0))
        held.push_back(kv::InputEvent::ofTilt(kv::input().acceleration()));
    pending_.insert(pending_.begin(), held.begin(), held.end());
    attempt_ = Attempt{ride.level, 0};
    ride_ = std::move(ride);
    poses_.start(kv::world(), kv::time().time);
}

void RideRecorder::endRide(bool finished) {
    Ride ride = std::move(*ride_);
    ride_.reset();
    std::optional<PoseTrack> poses = poses_.finish(ride.endStateHash);
    if (ride.frames.empty()) return;  // loaded and left before a frame ran
    if (file_) writeFile(ride);
    if (!finished) return;
    // Won without a respawn, the attempt's time is the ride's own.
    const double seconds = attempt_->seconds;
    attempt_.reset();
    handOn(LevelWin{ride.level, seconds, std::move(ride), std::move(poses)});
}

void RideRecorder::handOn(const LevelWin& win) {
    if (!onWin_) return;
    try {
        onWin_(win);
    } catch (const std::exception& e) {
        kv::log(kv::LogLevel::error, "{}", e.what());
    }
}

void RideRecorder::writeFile(const Ride& ride) {
    try {
        writeRideFile(*file_, ride);
        kv::log(kv::LogLevel::info, "ride of {} frames written to {}", ride.frames.size(),
                file_->string());
    } catch (const std::exception& e) {
        kv::log(kv::LogLevel::error, "{}", e.what());
        failures_ += std::string(e.what()) + "\n";
    }
}

std::string RideRecorder::finishRun() {
    if (ride_) endRide(false);
    return failures_;
}

}  // namespace korvane
