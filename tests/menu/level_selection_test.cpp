// The level selection on the real menu scene: which levels open for the saved
// progress and which page shows first, the page arrows, and the level choice
// with its loading bar and the level scene 4 seconds later.
#include <gtest/gtest.h>

#include <climits>

#include "menu/loader.h"
#include "support/menu_run.h"

namespace menu_test {
namespace {

// Checks the level buttons and pages against rows of saved progress, then follows one choice
// through the store, the loading bar and the scene change. PlayedLevel has to be in the store
// before startMenu, and the level screen is reached through the rider and bike shops. Page and
// level changes are made by calling LevelSelection directly, and the bar is read from the loader
// component found in the scene.
struct Progress {
    int playedLevel;
    int openLevels;
    int firstPage;
};

class UnlockTest : public ::testing::TestWithParam<Progress> {};

TEST_P(UnlockTest, LevelsOpenInOrderAndThePageOfTheNextLevelShows) {
    MenuRun run;
    run.game->store().setInt("PlayedLevel", GetParam().playedLevel);
    run.startMenu();
    run.press("MainPlay");
    run.press("HeroPlay");
    run.press("BikePlay");
    LevelSelection& levels = run.levels();
    ASSERT_EQ(levels.Levels.size(), 30u);
    for (int k = 0; k < 30; ++k) {
        kv::GameObject& level = *levels.Levels[size_t(k)];
        // k counts from 0 and levels from 1: with PlayedLevel 7 eight levels are open, k 0 to 7,
        // and k 8 (level 9) is the first locked one.
        const bool open = k < GetParam().openLevels;
        EXPECT_EQ(level.getComponent<kv::ui::Button>()->interactable, open) << "level " << k + 1;
        const auto& image = *level.getComponent<kv::ui::Image>();
        // Compares two truths, so it fails both for a locked level without the lock picture and
        // for an open one that still has it.
        EXPECT_EQ(image.picture == levels.LockImage, !open) << "level " << k + 1;
        if (!open) {
            // White leaves the lock picture untinted.
            EXPECT_EQ(image.color, (kv::Color{1, 1, 1, 1}));
        }
    }
    EXPECT_EQ(levels.panelIndex, GetParam().firstPage);
    EXPECT_EQ(run.shown(levels.buttonPanels[0]), GetParam().firstPage == 0);
    EXPECT_EQ(run.shown(levels.buttonPanels[1]), GetParam().firstPage == 1);
}

// Each row is PlayedLevel, open levels, first page. The page follows the next level to play: after
// 10 that is level 11 on page 0, after 15 it is level 16 on page 1.
INSTANTIATE_TEST_SUITE_P(PlayedLevel, UnlockTest,
                         ::testing::Values(Progress{0, 1, 0}, Progress{7, 8, 0},
                                           Progress{10, 11, 0}, Progress{15, 16, 1},
                                           Progress{29, 30, 1}));

// A saved value out of range, as a damaged or hand-edited file holds it: below 0 level 1 is
// still open, above the last level every level is.
INSTANTIATE_TEST_SUITE_P(PlayedLevelOutOfRange, UnlockTest,
                         ::testing::Values(Progress{-1, 1, 0}, Progress{INT_MIN, 1, 0},
                                           Progress{30, 30, 1}, Progress{31, 30, 1},
                                           Progress{INT_MAX, 30, 1}));

TEST(LevelSelectionTest, ThePageArrowsWrapBothWays) {
    MenuRun run;
    run.startMenu();
    run.press("MainPlay");
    run.press("HeroPlay");
    run.press("BikePlay");
    LevelSelection& levels = run.levels();
    // With nothing saved the selection starts on page 0, so one step back has to wrap to the last
    // page, 1, and the step forward wraps to 0 again.
    levels.LevelSelectionIndex("Previous");
    EXPECT_EQ(levels.panelIndex, 1);
    EXPECT_TRUE(run.shown(levels.buttonPanels[1]));
    EXPECT_FALSE(run.shown(levels.buttonPanels[0]));
    levels.LevelSelectionIndex("Next");
    EXPECT_EQ(levels.panelIndex, 0);
    levels.LevelSelectionIndex("next");
    EXPECT_EQ(levels.panelIndex, 0) << "ids are compared exactly";
}

TEST(LevelSelectionTest, ChoosingALevelStoresItAndLoadsTheLevelAfterFourSeconds) {
    MenuRun run;
    // Opens levels 1 to 16, so the level 12 chosen below is one the player could press.
    run.game->store().setInt("PlayedLevel", 15);
    run.startMenu();
    run.press("MainPlay");
    run.press("HeroPlay");
    run.press("BikePlay");
    // The network loads on its own thread, at once but not within the frame.
    ASSERT_TRUE(run.eventually([&] { return run.interstitialLoaded(); }));
    run.levels().OnLevelSelect(12);
    EXPECT_EQ(run.game->store().getInt("LevelNumber"), 12);
    // The prize expected for level 12 is 100 times its number.
    EXPECT_EQ(run.game->store().getInt("Prize"), 1200);
    EXPECT_TRUE(run.shown(run.levels().dummyPanel));
    EXPECT_TRUE(run.shown(run.menu().LoadingPanel));
    EXPECT_TRUE(run.interstitialOnScreen());
    run.closeInterstitial();
    const kv::ui::Image& bar = *run.game->world().findFirst<loader>()->Filler;
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.1f);
    EXPECT_FALSE(run.shown(run.menu().City));
    // The bar starts at 0.1 and gains 0.2 at each full second, so it stands at 0.7 after three.
    const float steps[] = {0.3f, 0.5f, 0.7f};
    for (float fill : steps) {
        run.game->seconds(1);
        EXPECT_FLOAT_EQ(bar.fillAmount, fill);
    }
    EXPECT_EQ(run.game->world().activeSceneName(), "LevelSelection");
    // Brings the total to 4.05 seconds, just past the fourth second at which the scene changes.
    run.game->seconds(1.05f);
    EXPECT_EQ(run.game->world().activeSceneName(), "Main");
}

TEST(LoaderTest, ShowingTheLoadingPanelAgainRestartsTheBar) {
    MenuRun run;
    run.startMenu();
    kv::GameObject& panel = *run.menu().LoadingPanel;
    panel.setActive(true);
    // Half a second past the second step, so the bar holds 0.1 + 2 x 0.2 = 0.5, clear of a step's
    // edge.
    run.game->seconds(2.5f);
    const kv::ui::Image& bar = *run.game->world().findFirst<loader>()->Filler;
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.5f);
    panel.setActive(false);
    panel.setActive(true);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.1f);
    // Counted from the second showing. With no level chosen the panel closes itself after 6
    // seconds and the city comes back, instead of a level being loaded.
    run.game->seconds(6.05f);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(run.shown(run.menu().City));
}

}  // namespace
}  // namespace menu_test
