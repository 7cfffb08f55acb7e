/*
 * Plays pretend videos against a clock that moves when update() is called. A placement becomes
 * ready some time after initialize(), loses that on show(), and starts loading again when its
 * video ends or is skipped. At most one video plays at a time. Results are queued and handed out
 * by update(), so a callback does not run inside show() or skip().
 */
#include "platform/services/sim/sim_video_ads.h"

#include <algorithm>

#include "platform/core/log.h"

namespace kv {

SimVideoAds::SimVideoAds(SimAdvertSettings settings) : settings_(std::move(settings)) {}

void SimVideoAds::initialize(const std::string& gameId, bool testMode) {
    if (initialized_) return log(LogLevel::info, "videos: already initialised");
    initialized_ = true;
    log(LogLevel::info, "videos: simulated service initialised for \"{}\"{} ({})", gameId,
        testMode ? " in test mode" : "",
        !settings_.enabled ? "off"
        : settings_.fill   ? "filling"
                           : "no fill");
    for (Placement& placement : placements_) startLoading(placement);
}

void SimVideoAds::startLoading(Placement& placement) {
    // At clock 10 with a load time of 0.5, the placement is ready from 10.5. When videos are off
    // or unfilled `readyAt` is left alone, and isReady() needs it set.
    if (settings_.enabled && settings_.fill) placement.readyAt = clock_ + settings_.loadSeconds;
}

namespace {

// The placement of a name in a list (const or not), or null.
template <class Placements>
auto findIn(Placements& placements, const std::string& name) -> decltype(&placements.front()) {
    for (auto& placement : placements)
        if (placement.name == name) return &placement;
    return nullptr;
}

}  // namespace

SimVideoAds::Placement* SimVideoAds::find(const std::string& name) {
    return findIn(placements_, name);
}

const SimVideoAds::Placement* SimVideoAds::find(const std::string& name) const {
    return findIn(placements_, name);
}

bool SimVideoAds::isReady(const std::string& placement) const {
    const Placement* found = find(placement);
    return initialized_ && found && found->readyAt && clock_ >= *found->readyAt;
}

void SimVideoAds::show(const std::string& placement, std::function<void(ShowResult)> onResult) {
    Placement* found = find(placement);
    // A request made while another video plays is refused like an unready one, and its failure
    // reaches the caller through the queue.
    if (playing_ || !isReady(placement)) {
        log(LogLevel::info, "videos: \"{}\" is not ready", placement);
        if (onResult) results_.push_back([onResult] { onResult(ShowResult::failed); });
        return;
    }
    found->readyAt.reset();
    // The placement pointer is used again by playing(), skip() and end(), so it must stay valid
    // until the video is over.
    playing_ = Playing{found, 0, std::move(onResult)};
}

void SimVideoAds::update(double realSeconds) {
    clock_ += realSeconds;
    if (playing_) {
        playing_->seconds += realSeconds;
        if (playing_->seconds >= settings_.videoSeconds) end(settings_.videoResult);
    }
    // A result may show the next video, which queues results of its own.
    std::vector<std::function<void()>> due;
    // Swapping first keeps the loop's vector unchanged while callbacks run. A result queued by a
    // callback waits for the next update(), whereas a video that ended just above reports in this
    // one.
    due.swap(results_);
    for (auto& deliver : due) deliver();
}

std::optional<VideoOnScreen> SimVideoAds::playing() const {
    if (!playing_) return std::nullopt;
    const float progress =
        settings_.videoSeconds > 0 ? float(playing_->seconds / settings_.videoSeconds) : 1;
    return VideoOnScreen{playing_->placement->name, playing_->placement->skippable,
                         std::clamp(progress, 0.0f, 1.0f)};
}

bool SimVideoAds::skip() {
    if (!playing_ || !playing_->placement->skippable) return false;
    end(ShowResult::skipped);
    return true;
}

void SimVideoAds::end(ShowResult result) {
    // Moved out before the reset, which would otherwise destroy the callback and the placement
    // pointer needed below.
    Playing ended = std::move(*playing_);
    playing_.reset();
    startLoading(*ended.placement);
    if (ended.onResult)
        results_.push_back([onResult = ended.onResult, result] { onResult(result); });
}

}  // namespace kv
