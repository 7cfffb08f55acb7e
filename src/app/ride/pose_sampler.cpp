/*
 * Records where the bike's parts are while a ride runs, at a bounded rate. start() fixes the list
 * of parts and their paths, sample() adds one time and one pose per part, and finish() hands the
 * track over and leaves the sampler idle. Without a bike there is no track, and the later calls do
 * nothing.
 */
#include "app/ride/pose_sampler.h"

#include <algorithm>

#include "app/ride/bike_parts.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace korvane {

void PoseSampler::start(const kv::World& world, double now) {
    // Kept as a pointer for later lookups, so the world must outlive the sampling.
    world_ = &world;
    parts_.clear();
    track_.reset();
    const kv::GameObject* bike = findBike(world);
    if (!bike) return;
    PoseTrack track;
    for (kv::GameObject* part : bikeParts(*bike)) {
        parts_.emplace_back(part);
        track.parts.push_back(partPath(*bike, *part));
    }
    if (parts_.empty()) return;
    track_ = std::move(track);
    start_ = now;
    nextDue_ = 0;
}

void PoseSampler::sample(double now, bool last) {
    if (!track_) return;
    const double seconds = now - start_;
    // `last` takes a sample even when none is due, so the track reaches the ride's end.
    if (seconds < nextDue_ && !last) return;
    // Due times stay on the 1/30 s grid, however the frames fall on it.
    while (nextDue_ <= seconds) nextDue_ += 1 / samplesPerSecond;
    if (!findParts()) return;  // between two bikes: the samples around it blend over
    track_->seconds.push_back(seconds);
    for (const kv::Ref<kv::GameObject>& part : parts_)
        track_->poses.push_back({part->position(), part->rotation()});
}

bool PoseSampler::findParts() {
    if (std::all_of(parts_.begin(), parts_.end(), [](const auto& part) { return part.alive(); }))
        return true;
    const kv::GameObject* bike = findBike(*world_);
    // A replaced bike is matched by the paths noted at the start, which keeps each part at its old
    // index in the poses.
    for (size_t p = 0; p < parts_.size(); ++p)
        parts_[p] = bike ? partAt(*bike, track_->parts[p]) : nullptr;
    return bike &&
           std::all_of(parts_.begin(), parts_.end(), [](const auto& part) { return part.alive(); });
}

std::optional<PoseTrack> PoseSampler::finish(uint64_t rideEndStateHash) {
    std::optional<PoseTrack> track = std::move(track_);
    // A moved-from optional still holds a value, so without the reset sample() would carry on.
    track_.reset();
    parts_.clear();
    if (!track || track->seconds.empty()) return std::nullopt;
    track->rideEndStateHash = rideEndStateHash;
    return track;
}

}  // namespace korvane
