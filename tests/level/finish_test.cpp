// Reaching the finish: the win sound, the payout at once, the complete panel
// 2 seconds later with the level-end advert and the level-complete event, and
// the unlocking of the next level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "support/level_run.h"

namespace {

using level_test::LevelRun;
using Events = std::vector<kv::SimAnalytics::Event>;

TEST(Finish, PaysAtOnceAndOpensTheCompletePanelTwoSecondsLater) {
    LevelRun run;
    run.store().setInt("TotalAmount", 500);
    run.store().setInt("Respawn", 1);
    run.start(1, 3);
    GUIController::flipAmount = 250;
    run.touch("Finish");
    EXPECT_TRUE(BodyTrigger::finish);
    EXPECT_TRUE(run.gui().winSound->isPlaying());
    EXPECT_FALSE(Motorcycle_Controller::isControllable);
    EXPECT_TRUE(run.game->bike().rearWheel->rotationLocked());
    EXPECT_EQ(run.store().getInt("TotalAmount"), 500 + 300 + 250);
    EXPECT_EQ(run.store().getInt("PlayedLevel"), 3);
    run.game->seconds(1.95f);
    EXPECT_FALSE(run.gui().LevelCompletePanel->activeSelf());
    run.game->seconds(0.1f);
    EXPECT_TRUE(run.gui().LevelCompletePanel->activeSelf());
    EXPECT_EQ(run.gui().WinAmount->text, "550");
    EXPECT_EQ(run.store().getInt("crashed"), 0);
    EXPECT_EQ(run.store().getInt("Respawn"), 0);
    EXPECT_FALSE(run.body().adBool) << "the level-end advert was asked for";
    EXPECT_EQ(run.videoPlaying(), "video");
    EXPECT_EQ(run.count("level_complete"), 1);
    EXPECT_EQ(run.count("level_fail"), 0);
}

TEST(Finish, TwiceWritesTheSameBalanceAndOpensThePanelOnce) {
    LevelRun run;
    run.store().setInt("TotalAmount", 40);
    run.start(0, 2);
    run.touch("Finish");
    run.game->frames(1);
    run.touch("Finish");
    EXPECT_EQ(run.store().getInt("TotalAmount"), 240);
    run.game->seconds(3);
    EXPECT_EQ(run.count("level_complete"), 1);
    EXPECT_EQ(run.store().getInt("TotalAmount"), 240);
}

// Another game on the same saved keys won coins while this level was ridden: the win adds its prize
// and flip coins to the balance stored at the finish, so the other game's coins stay.
TEST(Finish, PaysOntoTheBalanceStoredAtTheFinish) {
    LevelRun run;
    run.store().setInt("TotalAmount", 500);
    run.start(0, 2);
    GUIController::flipAmount = 50;
    run.store().setInt("TotalAmount", 1500);
    run.touch("Finish");
    EXPECT_EQ(run.store().getInt("TotalAmount"), 1500 + 200 + 50);
}

// Level 30 is the last: it pays but is never recorded as the highest won, and a
// level won before never lowers the record.
TEST(Finish, UnlockingNeverPassesTheLastLevelNorGoesDown) {
    struct Case {
        int level;
        int playedBefore;
        int playedAfter;
    };
    for (const Case c : {Case{1, 0, 1}, Case{5, 4, 5}, Case{3, 10, 10}, Case{30, 29, 29}}) {
        LevelRun run;
        MainMenu::totalLevels = 30;
        run.store().setInt("PlayedLevel", c.playedBefore);
        run.start(0, c.level);
        run.touch("Finish");
        EXPECT_EQ(run.store().getInt("PlayedLevel"), c.playedAfter) << c.level;
        EXPECT_EQ(run.store().getInt("TotalAmount"), 100 * c.level) << c.level;
    }
}

TEST(Finish, ACrashAfterTheFinishStillOpensTheCompletePanel) {
    LevelRun run;
    run.start();
    run.touch("Finish");
    run.game->frames(1);
    run.crash();
    EXPECT_TRUE(Motorcycle_Controller::crash);
    EXPECT_EQ(run.store().getInt("crashed"), 1);
    EXPECT_EQ(run.gui().lifecount->text, "3") << "no life lost";
    EXPECT_FALSE(run.gui().isFall);
    run.game->seconds(2.1f);
    EXPECT_TRUE(run.gui().LevelCompletePanel->activeSelf());
    EXPECT_EQ(run.store().getInt("crashed"), 0);
    EXPECT_EQ(run.store().getInt("Respawn"), 0) << "nobody was put back";
    const Events expected = {{"level_start", {{"level_index", 1}}},
                             {"level_complete", {{"level_index", 1}}}};
    EXPECT_EQ(run.events(), expected);
}

TEST(Finish, TheEndMarkerOnlyLocksTheRearWheel) {
    LevelRun run;
    run.start();
    run.touch("End Cube");
    EXPECT_TRUE(run.game->bike().rearWheel->rotationLocked());
    EXPECT_FALSE(BodyTrigger::finish);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    run.touch("Checkpoint");
    EXPECT_FALSE(Motorcycle_Controller::crash) << "a checkpoint is no crash";
}

}  // namespace
