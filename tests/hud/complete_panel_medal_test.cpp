// The real level scene's complete panel names the medal this ride earned, in its colour, and the
// time to beat for the next one; after gold there is nothing left to beat.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hud/gui_controller.h"
#include "hud/medal_look.h"
#include "state/ride_times.h"
#include "support/fixed_medals.h"
#include "support/game_harness.h"

namespace {

using korvane::Medal;

// Each test loads the level scene, fixes the medal limits and the time of the last win, then calls
// showRideTimes and reads the labels it filled. LastWin supplies the time: its constructor
// registers it as the source of ride times and its destructor clears that to null, so it has to
// stay in scope until showRideTimes has returned. It answers the last and the best time with the
// same number for whatever level is asked.
class LastWin final : public korvane::RideTimes {
  public:
    explicit LastWin(double seconds) : seconds_(seconds) { korvane::setRideTimes(this); }
    ~LastWin() override { korvane::setRideTimes(nullptr); }
    std::optional<double> lastWinSeconds() const override { return seconds_; }
    std::optional<double> bestSeconds(int) const override { return seconds_; }

  private:
    double seconds_;
};

struct PanelCase {
    double seconds;
    Medal medal;
    const char* medalText;
    const char* nextText;
};

class CompletePanelMedal : public ::testing::TestWithParam<PanelCase> {
  protected:
    void SetUp() override {
        game.store().setInt("LevelNumber", 1);
        game.loadScene("Main");
        game.frames(2);
    }
    gameplay::Game game;
};

TEST_P(CompletePanelMedal, NamesTheMedalWonAndTheTimeToBeatForTheNext) {
    const PanelCase& shown = GetParam();
    // The limits are 30 s for silver and 24 s for gold, so 41.5 s earns bronze and 19.35 s earns
    // gold.
    const kv::test::FixedMedals medals({{1, korvane::MedalTimes{30.0, 24.0}}}, {});
    const LastWin win(shown.seconds);
    GUIController& gui = game.gui();
    ASSERT_TRUE(gui.MedalWon && gui.NextMedal) << "the scene's complete panel has both labels";
    EXPECT_EQ(gui.MedalWon->gameObject().parent()->name(), "Card");
    gui.showRideTimes(1);
    EXPECT_EQ(gui.MedalWon->text, shown.medalText);
    EXPECT_EQ(gui.MedalWon->color, korvane::medalColor(shown.medal));
    EXPECT_EQ(gui.NextMedal->text, shown.nextText);
}

// The middle case sits exactly on the silver limit: 30.0 s still earns silver, so the limit counts
// as met.
INSTANTIATE_TEST_SUITE_P(
    Wins, CompletePanelMedal,
    ::testing::Values(PanelCase{41.5, Medal::bronze, "BRONZE MEDAL", "SILVER in 30.00 s"},
                      PanelCase{30.0, Medal::silver, "SILVER MEDAL", "GOLD in 24.00 s"},
                      PanelCase{19.35, Medal::gold, "GOLD MEDAL", ""}));

TEST(CompletePanelMedalTest, ALevelWithoutMedalTimesShowsNoMedal) {
    gameplay::Game game;
    game.store().setInt("LevelNumber", 1);
    game.loadScene("Main");
    game.frames(2);
    // With an empty table even 19.35 s, gold in the cases above, must leave both labels blank.
    const kv::test::FixedMedals medals({}, {});
    const LastWin win(19.35);
    game.gui().showRideTimes(1);
    EXPECT_EQ(game.gui().MedalWon->text, "");
    EXPECT_EQ(game.gui().NextMedal->text, "");
    EXPECT_EQ(game.gui().RideTime->text, "Time 19.35 s") << "the times are shown still";
}

}  // namespace
