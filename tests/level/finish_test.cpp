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

// Both saved flags start at 1 so that the zeros checked at the end prove the finish cleared them,
// not that they were never set.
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
    // The saved 500, the prize of 100 * 3 that start() stores for level 3, and the 250 for flips
    // make 1050. The panel's "550" is the same sum without the earlier balance.
    EXPECT_EQ(run.store().getInt("TotalAmount"), 500 + 300 + 250);
    EXPECT_EQ(run.store().getInt("PlayedLevel"), 3);
    // The two waits stop at 1.95 and 2.05 seconds, one on each side of the delay.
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

// The prize for level 2 is 200, so 40 becomes 240; a second payout would show as 440.
TEST(Finish, TwiceWritesTheSameBalanceAndOpensThePanelOnce) {
    LevelRun run;
    run.store().setInt("TotalAmount", 40);
    run.start(0, 2);
    run.touch("Finish");
    run.game->frames(1);
    run.touch("Finish");
    EXPECT_EQ(run.store().getInt("TotalAmount"), 240);
    // Three seconds outlast the delay from both touches, so a second panel opening would be
    // counted here.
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
    // In order: a first win, the next level won, an old level replayed below the record of 10, and
    // the last level, which leaves 29.
    for (const Case c : {Case{1, 0, 1}, Case{5, 4, 5}, Case{3, 10, 10}, Case{30, 29, 29}}) {
        LevelRun run;
        MainMenu::totalLevels = 30;
        run.store().setInt("PlayedLevel", c.playedBefore);
        run.start(0, c.level);
        run.touch("Finish");
        EXPECT_EQ(run.store().getInt("PlayedLevel"), c.playedAfter) << c.level;
        // Each case has its own LevelRun with no balance set, so the total is the prize alone,
        // 3000 for level 30.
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
    // The crash still writes its flag; it is back at 0 once the panel has opened.
    EXPECT_EQ(run.store().getInt("crashed"), 1);
    EXPECT_EQ(run.gui().lifecount->text, "3") << "no life lost";
    EXPECT_FALSE(run.gui().isFall);
    run.game->seconds(2.1f);
    EXPECT_TRUE(run.gui().LevelCompletePanel->activeSelf());
    EXPECT_EQ(run.store().getInt("crashed"), 0);
    EXPECT_EQ(run.store().getInt("Respawn"), 0) << "nobody was put back";
    // Comparing the whole list also rules out a level_fail or a second level_start from a reload.
    const Events expected = {{"level_start", {{"level_index", 1}}},
                             {"level_complete", {{"level_index", 1}}}};
    EXPECT_EQ(run.events(), expected);
}

// The finish takes control away only until the bike's next frame tick, and its rear-wheel
// lock holds only until the physics step after that one, which writes the lock from the brake
// again. Past the finish the rider drives on.
TEST(Finish, ControlComesBackAtTheNextFrameTickAndTheLockGoesAtTheNextStep) {
    constexpr float oneStep = 0.02f;  // frames of one physics step each
    for (const bool braking : {false, true}) {
        LevelRun run;
        run.start();
        Motorcycle_Controller& bike = run.game->bike();
        bike.brake = braking;
        run.touch("Finish");
        EXPECT_FALSE(Motorcycle_Controller::isControllable) << braking;
        EXPECT_TRUE(bike.rearWheel->rotationLocked()) << braking;
        run.game->frames(1, oneStep);
        EXPECT_TRUE(Motorcycle_Controller::isControllable) << braking << ": the frame tick";
        EXPECT_TRUE(bike.rearWheel->rotationLocked())
            << braking << ": this frame's step ran before the tick gave control back";
        run.game->frames(1, oneStep);
        EXPECT_EQ(bike.rearWheel->rotationLocked(), braking) << braking << ": the next step";
        bike.brake = false;
        bike.accelerate = true;
        run.game->seconds(1);
        EXPECT_GT(bike.body->velocity().x, 1.0f) << braking << ": the throttle drives on";
        EXPECT_TRUE(Motorcycle_Controller::isControllable) << braking;
    }
}

// With control back the rider may ride on and crash past the finish, before or after the
// complete panel opens. The attempt is decided by the finish: the rider falls limp, but no life
// goes, nobody is put back, and the level neither fails nor pays again.
TEST(Finish, ACrashRiddenAfterTheFinishDecidesNothing) {
    for (const float after : {0.5f, 2.5f}) {
        LevelRun run;
        run.store().setInt("TotalAmount", 40);
        run.start();
        const kv::Ref<GUIController> gui = &run.gui();
        const kv::Ref<kv::GameObject> bike = gui->Bike1;
        run.touch("Finish");
        run.game->seconds(after);
        ASSERT_TRUE(Motorcycle_Controller::isControllable) << after;
        run.crash();
        run.game->frames(1);
        EXPECT_TRUE(Motorcycle_Controller::crashed) << after << ": the rider fell limp";
        EXPECT_FALSE(Motorcycle_Controller::isControllable) << after;
        run.game->seconds(6);
        EXPECT_EQ(GUIController::instance, gui) << after << ": no reload";
        EXPECT_EQ(gui->Bike1, bike) << after << ": no new bike";
        EXPECT_TRUE(gui->LevelCompletePanel->activeSelf()) << after;
        EXPECT_FALSE(gui->LevelFailPanel->activeSelf()) << after;
        EXPECT_FALSE(gui->RewardVideoPanel->activeSelf()) << after;
        EXPECT_EQ(gui->lifecount->text, "3") << after;
        EXPECT_FALSE(gui->isFall) << after;
        EXPECT_EQ(run.store().getInt("TotalAmount"), 140) << after;
        EXPECT_EQ(run.store().getInt("Respawn"), 0) << after;
        const Events expected = {{"level_start", {{"level_index", 1}}},
                                 {"level_complete", {{"level_index", 1}}}};
        EXPECT_EQ(run.events(), expected) << after;
    }
}

// A back flip completed in one go: the body turned through the arming band and past 320
// degrees in two frame ticks too short for a physics step between them, then set upright.
void completeBackFlip(LevelRun& run) {
    Motorcycle_Controller& bike = run.game->bike();
    kv::GameObject& body = bike.body->gameObject();
    const kv::Quat upright = body.rotation();
    const int scoreBefore = Motorcycle_Controller::score;
    for (const float z : {215.0f, 330.0f}) {
        body.setRotation(kv::fromEulerDegrees({0, 0, z}));
        run.game->frames(1, 0.001f);
    }
    body.setRotation(upright);
    ASSERT_EQ(Motorcycle_Controller::score, scoreBefore + 100) << "the flip was seen";
}

// The coins of a flip reach the player 0.5 s after it. Whenever the flip falls around the
// finish, the complete panel shows what was paid: a flip paid before the finish and one still
// on its way there are both in the payout, and a flip completed after the finish (the bike is
// driven again by then) is in neither.
TEST(Finish, TheCompletePanelShowsTheCoinsPaidWhenEverTheFlipFalls) {
    struct Case {
        float flipSecondsAfterFinish;  // negative: before it
        int flipCoinsPaid;
    };
    for (const Case c : {Case{-1.0f, 100}, Case{-0.3f, 100}, Case{-0.05f, 100}, Case{0.0f, 0},
                         Case{0.3f, 0}, Case{1.9f, 0}, Case{2.5f, 0}}) {
        LevelRun run;
        run.store().setInt("TotalAmount", 40);
        run.start();
        const std::string name = "flip at " + std::to_string(c.flipSecondsAfterFinish) + " s";
        if (c.flipSecondsAfterFinish < 0) {
            completeBackFlip(run);
            run.game->seconds(-c.flipSecondsAfterFinish);
            run.touch("Finish");
        } else {
            run.touch("Finish");
            run.game->seconds(c.flipSecondsAfterFinish);
            completeBackFlip(run);
        }
        run.game->seconds(3);
        EXPECT_TRUE(run.gui().LevelCompletePanel->activeSelf()) << name;
        EXPECT_EQ(run.store().getInt("TotalAmount"), 40 + 100 + c.flipCoinsPaid) << name;
        EXPECT_EQ(run.gui().WinAmount->text, std::to_string(100 + c.flipCoinsPaid)) << name;
        EXPECT_EQ(GUIController::flipAmount, c.flipCoinsPaid) << name << ": paid once";
    }
}

TEST(Finish, TheEndMarkerOnlyLocksTheRearWheel) {
    LevelRun run;
    run.start();
    run.touch("End Cube");
    EXPECT_TRUE(run.game->bike().rearWheel->rotationLocked());
    EXPECT_FALSE(BodyTrigger::finish);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    // This delivers the checkpoint to the rider's body trigger, unlike passCheckpoint(), which
    // delivers the bike to the checkpoint's own trigger.
    run.touch("Checkpoint");
    EXPECT_FALSE(Motorcycle_Controller::crash) << "a checkpoint is no crash";
}

}  // namespace
