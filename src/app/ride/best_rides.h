// The best of each level, kept in the data folder: the fastest ride as a ride file
// (best/levelNN.ride, docs/ride-format.md), with the poses of the bike along it
// (best/levelNN.poses), which its ghost rides; or, when the fastest win went through a respawn
// at a checkpoint and so has no ride to replay, its time alone (best/levelNN.time). Either is
// replaced only by a faster win. A ride's time is the sum of its frames' durations, from the
// level's start to the finish; a win through a respawn is timed by the same clock.
#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "app/ride/level_win.h"
#include "app/ride/ride_file.h"
#include "state/ride_times.h"

namespace korvane {

double rideSeconds(const Ride& ride);

class BestRides final : public RideTimes {
  public:
    explicit BestRides(std::filesystem::path dataFolder);

    // Kept when its level has no best yet or it is faster. A win with its ride is written with
    // its poses (written first; a pose file left from an older best is removed when the ride has
    // none); one without keeps its time, and the older best's ride and poses go, since the ghost
    // rides only the best. Throws std::runtime_error naming the file when a faster win cannot be
    // written; the old best stays then.
    void offerWin(const LevelWin& win);

    std::optional<double> lastWinSeconds() const override { return lastWin_; }
    // Read from its files once; a file that is not whole counts as none (and says so in the
    // log), so the next win replaces it. With both a ride and a time (a game killed between
    // writing one and removing the other), the faster is the best.
    std::optional<double> bestSeconds(int level) const override;
    // The end state of the level's best ride, which its pose file must name; none when the best
    // is a time without a ride.
    std::optional<uint64_t> bestEndState(int level) const;

    // A `best` folder that is a link could keep the best rides anywhere: it is neither read nor
    // written, and the log says so once.
    bool folderRefused() const;

    std::filesystem::path folder() const { return folder_; }
    std::filesystem::path fileOf(int level) const;
    std::filesystem::path posesFileOf(int level) const;
    std::filesystem::path timeFileOf(int level) const;

  private:
    struct Kept {
        double seconds;
        std::optional<uint64_t> endStateHash;  // the best ride's; none for a time alone
    };
    const std::optional<Kept>& kept(int level) const;
    std::optional<Kept> readRide(int level) const;
    void keepRide(const Ride& ride, const std::optional<PoseTrack>& poses);
    void keepTime(int level, double seconds);

    std::filesystem::path folder_;
    mutable std::map<int, std::optional<Kept>> best_;  // the levels read so far
    mutable bool refusalLogged_ = false;
    std::optional<double> lastWin_;
};

}  // namespace korvane
