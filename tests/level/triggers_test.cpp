// The older referee on the rider: the same tags and crash count as the body
// trigger, with the results left to the body trigger and these differences: no
// win sound, crash 4 fails through the delayed failure (with advert and event),
// and the driving buttons stay shown.
#include <gtest/gtest.h>

#include <vector>

#include "level/triggers.h"
#include "support/level_run.h"

namespace {

using level_test::LevelRun;
using Events = std::vector<kv::SimAnalytics::Event>;

// The level with the older referee added to a part of the rider.
struct OlderTriggerRun {
    void start(int crashedBefore = 0) {
        run.start(crashedBefore);
        Triggers* added = run.game->object(rider).addComponent<Triggers>();
        added->bonesCrackSound = {"sounds/crash_bones.wav"};
        added->hitSound = {"sounds/crash_hit.wav"};
        added->oohCrowdSound = {"sounds/crash_ooh.wav"};
        run.game->frames(1);  // its set-up
        triggers = added;
    }
    // `path` meets the rider part carrying the older referee.
    void touch(const char* path) {
        kv::GameObject& part = run.game->object(rider);
        kv::GameObject& other = run.game->object(path);
        run.game->world().deliverTriggerEntry(part, *part.getComponent<kv::Collider>(), other,
                                              *other.getComponent<kv::Collider>());
    }

    static constexpr const char* rider = "Motor/Rider/Hips";
    LevelRun run;
    Triggers* triggers = nullptr;
};

class OlderTrigger : public ::testing::Test, public OlderTriggerRun {};

TEST_F(OlderTrigger, AFinishPlaysNoWinSoundButPaysAndCompletes) {
    start();
    touch("Finish");
    EXPECT_TRUE(Triggers::finish);
    EXPECT_FALSE(BodyTrigger::finish);
    EXPECT_FALSE(run.gui().winSound->isPlaying());
    EXPECT_FALSE(Motorcycle_Controller::isControllable);
    EXPECT_TRUE(run.game->bike().rearWheel->rotationLocked());
    EXPECT_EQ(run.store().getInt("TotalAmount"), 100);
    run.game->seconds(2.05f);
    EXPECT_TRUE(run.gui().LevelCompletePanel->activeSelf());
    EXPECT_EQ(run.count("level_complete"), 1);
}

TEST(OlderTriggerCrashes, LeaveTheDrivingButtonsShown) {
    const char* lives[] = {"2", "1", "0"};
    for (int before = 0; before < 3; ++before) {
        OlderTriggerRun level;
        level.start(before);
        level.touch("Rock");
        GUIController& gui = level.run.gui();
        EXPECT_EQ(gui.lifecount->text, lives[before]) << before;
        EXPECT_EQ(GUIController::lifess, 2 - before) << before;
        EXPECT_TRUE(gui.controlBtn->activeSelf()) << before;
        EXPECT_TRUE(gui.isFall) << before;
        EXPECT_EQ(level.triggers->count, before + 1) << before;
    }
}

TEST_F(OlderTrigger, TheThirdCrashOpensTheBodyTriggersOfferWithItsCountdown) {
    start(2);
    touch("Rock");
    run.game->seconds(0.55f);
    EXPECT_TRUE(run.gui().RewardVideoPanel->activeSelf());
    EXPECT_FLOAT_EQ(run.gui().rewardTimer->fillAmount, 0.2f);
}

TEST_F(OlderTrigger, TheFourthCrashFailsOneAndAHalfSecondsLaterWithAdvertAndEvent) {
    start(3);
    touch("Rock");
    EXPECT_EQ(run.store().getInt("crashed"), 0);
    run.game->seconds(1.45f);
    EXPECT_FALSE(run.gui().LevelFailPanel->activeSelf());
    run.game->seconds(0.1f);
    EXPECT_TRUE(run.gui().LevelFailPanel->activeSelf());
    EXPECT_FALSE(run.body().adBool);
    EXPECT_EQ(run.videoPlaying(), "video");
    const Events expected = {{"level_start", {{"level_index", 1}}},
                             {"level_fail", {{"level_index", 1}}}};
    EXPECT_EQ(run.events(), expected);
}

TEST_F(OlderTrigger, ItsFinishIsNotTheBodyTriggersFinish) {
    start();
    touch("Finish");
    run.crash();  // counted by the body trigger: a crash before its finish
    EXPECT_EQ(run.gui().lifecount->text, "2");
    EXPECT_TRUE(run.gui().isFall);
}

TEST_F(OlderTrigger, ACrashAfterItsOwnFinishCostsNoLife) {
    start();
    touch("Finish");
    run.game->frames(1);
    touch("Rock");
    EXPECT_TRUE(Motorcycle_Controller::crash);
    EXPECT_EQ(run.store().getInt("crashed"), 1);
    EXPECT_EQ(run.gui().lifecount->text, "3");
    EXPECT_FALSE(run.gui().isFall);
}

}  // namespace
