// The levels' medals as the game shows them: each level's medal times and the best medal won on
// it. The times come from the level's kept ride and the medals won are kept in the data folder
// beside the best times (never in the saved keys); both are the app's, which the game reads
// through the one set here.
#pragma once

#include <optional>

#include "state/medal_rule.h"

namespace korvane {

class LevelMedals {
  public:
    virtual ~LevelMedals() = default;
    // The times of `level` (1..30), none when the level has no kept ride to set them by.
    virtual std::optional<MedalTimes> medalTimes(int level) const = 0;
    // The best medal won on `level`, Medal::none while it has not been won.
    virtual Medal wonMedal(int level) const = 0;
};

// Until the app sets its own (and after setLevelMedals(nullptr)) one that knows no times and no
// medals is current.
LevelMedals& levelMedals();
void setLevelMedals(LevelMedals* medals);

}  // namespace korvane
