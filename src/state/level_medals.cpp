/*
 * Routes medal lookups to whichever source is set; the built-in one answers nullopt and
 * Medal::none for any level, so callers never meet a null pointer.
 */
#include "state/level_medals.h"

namespace korvane {
namespace {

class NoLevelMedals final : public LevelMedals {
  public:
    std::optional<MedalTimes> medalTimes(int) const override { return std::nullopt; }
    Medal wonMedal(int) const override { return Medal::none; }
};

NoLevelMedals noLevelMedals;
LevelMedals* current = &noLevelMedals;

}  // namespace

LevelMedals& levelMedals() {
    return *current;
}

void setLevelMedals(LevelMedals* medals) {
    current = medals ? medals : &noLevelMedals;
}

}  // namespace korvane
