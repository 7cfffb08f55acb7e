// The level selection of the real menu scene shows each won level's best time under its number,
// as the kept rides give it, and nothing for a level never won.
#include <gtest/gtest.h>

#include <map>

#include "state/ride_times.h"
#include "support/menu_run.h"

namespace menu_test {
namespace {

class KeptTimes final : public korvane::RideTimes {
  public:
    explicit KeptTimes(std::map<int, double> best) : best_(std::move(best)) {
        korvane::setRideTimes(this);
    }
    ~KeptTimes() override { korvane::setRideTimes(nullptr); }
    std::optional<double> lastWinSeconds() const override { return std::nullopt; }
    std::optional<double> bestSeconds(int level) const override {
        const auto found = best_.find(level);
        if (found == best_.end()) return std::nullopt;
        return found->second;
    }

  private:
    std::map<int, double> best_;
};

TEST(LevelBestTimesTest, EachWonLevelsButtonShowsItsBestTime) {
    const KeptTimes times({{1, 19.35}, {2, 59.996}, {16, 96.04}});
    MenuRun run;
    run.game->store().setInt("PlayedLevel", 16);
    run.startMenu();
    run.press("MainPlay");
    run.press("HeroPlay");
    run.press("BikePlay");
    LevelSelection& levels = run.levels();
    ASSERT_EQ(levels.bestTimes.size(), 30u);
    const std::map<int, std::string> shown = {{1, "19.35 s"}, {2, "1:00.00"}, {16, "1:36.04"}};
    for (int level = 1; level <= 30; ++level) {
        const auto& label = *levels.bestTimes[size_t(level - 1)]->getComponent<kv::ui::TextLabel>();
        const auto expected = shown.find(level);
        EXPECT_EQ(label.text, expected == shown.end() ? "" : expected->second) << "level " << level;
        EXPECT_EQ(levels.bestTimes[size_t(level - 1)]->parent(),
                  levels.Levels[size_t(level - 1)].get())
            << "under the button of level " << level;
    }
}

// Times kept for levels the saved progress no longer opens (the saved keys lost, the rides kept)
// would be written over the lock picture; a locked level shows none.
TEST(LevelBestTimesTest, ALockedLevelShowsNoTimeOverItsLock) {
    const KeptTimes times({{1, 19.35}, {2, 25.5}, {9, 70.0}});
    MenuRun run;
    run.game->store().setInt("PlayedLevel", 1);
    run.startMenu();
    run.press("MainPlay");
    run.press("HeroPlay");
    run.press("BikePlay");
    const auto& labels = run.levels().bestTimes;
    const auto shown = [&](int level) {
        return labels[size_t(level - 1)]->getComponent<kv::ui::TextLabel>()->text;
    };
    EXPECT_EQ(shown(1), "19.35 s");
    EXPECT_EQ(shown(2), "25.50 s") << "open: the next level to play";
    EXPECT_EQ(shown(9), "") << "locked";
}

}  // namespace
}  // namespace menu_test
