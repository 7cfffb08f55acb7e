// The fastest ride of each level, kept in the data folder as a ride file per level
// (best/levelNN.ride, docs/ride-format.md) and replaced only by a faster win. A ride's time
// is the sum of its frames' durations, from the level's start to the finish.
#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "app/ride_file.h"
#include "state/ride_times.h"

namespace kv {

double rideSeconds(const Ride& ride);

class BestRides final : public RideTimes {
  public:
    explicit BestRides(std::filesystem::path dataFolder);

    // A ride that reached the finish: kept when its level has no best yet or it is faster.
    // Throws std::runtime_error naming the file when a faster ride cannot be written; the
    // old best stays then.
    void offerWin(const Ride& ride);

    std::optional<double> lastWinSeconds() const override { return lastWin_; }
    // Read from its file once; a file that is not a whole ride counts as none (and says so
    // in the log), so the next win replaces it.
    std::optional<double> bestSeconds(int level) const override;

    std::filesystem::path fileOf(int level) const;

  private:
    std::filesystem::path folder_;
    mutable std::map<int, std::optional<double>> best_;  // the levels read so far
    std::optional<double> lastWin_;
};

}  // namespace kv
