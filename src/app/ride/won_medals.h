// The medals of the levels: their times, set by each level's kept ride (assets/rides/levelNN.ride,
// state/medal_rule.h), and the best medal won on each, kept beside the level's best ride in the
// data folder as best/levelNN.medal (docs/ride-format.md). A medal is replaced only by a better
// one, so a slower win never takes a medal away, nor do medal times that move when the kept rides
// are found again.
#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "app/ride/best_rides.h"
#include "app/ride/level_win.h"
#include "state/level_medals.h"

namespace korvane {

class WonMedals final : public LevelMedals {
  public:
    // `keptRides` is the assets' rides folder; `best` keeps the data folder's best rides, beside
    // which the medals are kept (and refused with them when its folder is a link).
    WonMedals(const BestRides& best, std::filesystem::path keptRides);

    // Keeps the medal the win earns when it is better than the level's. A medal that cannot be
    // written is logged with the file and the reason; the older one stays.
    void offerWin(const LevelWin& win);

    // Read once from the level's kept ride; a kept ride that cannot be read gives none and says so
    // in the log.
    std::optional<MedalTimes> medalTimes(int level) const override;
    // Read once from its file; a file that is not whole or names no medal counts as none (and
    // says so in the log), so the next win writes it again.
    Medal wonMedal(int level) const override;

    std::filesystem::path fileOf(int level) const;

  private:
    void keep(int level, Medal medal);

    const BestRides& best_;
    std::filesystem::path keptRides_;
    mutable std::map<int, std::optional<MedalTimes>> times_;  // the levels read so far
    mutable std::map<int, Medal> won_;
};

}  // namespace korvane
