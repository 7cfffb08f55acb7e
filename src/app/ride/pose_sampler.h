// Samples the poses of the bike's moving parts during a ride (app/ride/bike_parts.h), by the
// level's own time since the ride began: 30 samples a second of level time, and the ride's last
// frame always, so a track ends where its ride did. A bike put back at a checkpoint (a new copy of
// the bike) is followed from the frame the old one is gone.
#pragma once

#include <optional>
#include <vector>

#include "app/ride/pose_track.h"
#include "platform/scene/object.h"

namespace kv {
class GameObject;
class World;
}  // namespace kv

namespace korvane {

class PoseSampler {
  public:
    static constexpr double samplesPerSecond = 30;

    // A new track of the bike in `world`, its level time counted from `now` (the scaled game
    // time); none when the scene has no bike.
    void start(const kv::World& world, double now);
    // Takes a sample when one is due at `now`, or whenever `last`.
    void sample(double now, bool last);
    // The track so far, bound to the ride that ended in `rideEndStateHash`; none when no bike
    // was sampled. Ends the track.
    std::optional<PoseTrack> finish(uint64_t rideEndStateHash);

  private:
    // The parts of the bike now in the world; false when it has none of them all.
    bool findParts();

    const kv::World* world_ = nullptr;
    std::vector<kv::Ref<kv::GameObject>> parts_;
    std::optional<PoseTrack> track_;
    double start_ = 0;
    double nextDue_ = 0;
};

}  // namespace korvane
