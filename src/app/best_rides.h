// The fastest ride of each level, kept in the data folder as a ride file per level
// (best/levelNN.ride, docs/ride-format.md) and replaced only by a faster win. A ride's time
// is the sum of its frames' durations, from the level's start to the finish. Beside it, the
// poses of the bike along that ride (best/levelNN.poses), which its ghost rides.
#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "app/pose_track.h"
#include "app/ride_file.h"
#include "state/ride_times.h"

namespace kv {

double rideSeconds(const Ride& ride);

class BestRides final : public RideTimes {
  public:
    explicit BestRides(std::filesystem::path dataFolder);

    // A ride that reached the finish: kept when its level has no best yet or it is faster,
    // with its poses (written first; a pose file left from an older best is removed when the
    // ride has none). Throws std::runtime_error naming the file when a faster ride cannot be
    // written; the old best ride stays then.
    void offerWin(const Ride& ride, const std::optional<PoseTrack>& poses = std::nullopt);

    std::optional<double> lastWinSeconds() const override { return lastWin_; }
    // Read from its file once; a file that is not a whole ride counts as none (and says so
    // in the log), so the next win replaces it.
    std::optional<double> bestSeconds(int level) const override;
    // The end state of the level's best ride, which its pose file must name.
    std::optional<uint64_t> bestEndState(int level) const;

    std::filesystem::path fileOf(int level) const;
    std::filesystem::path posesFileOf(int level) const;

  private:
    struct Kept {
        double seconds;
        uint64_t endStateHash;
    };
    const std::optional<Kept>& kept(int level) const;

    std::filesystem::path folder_;
    mutable std::map<int, std::optional<Kept>> best_;  // the levels read so far
    std::optional<double> lastWin_;
};

}  // namespace kv
