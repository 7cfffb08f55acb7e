// The continue offer of the third crash: its countdown bar and expiry, declining
// it, and accepting it with the simulated rewarded video finished, skipped or
// failed, or with no video at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/level_run.h"

namespace {

using adverts::filling;
using adverts::RunSettings;
using level_test::LevelRun;
using Events = std::vector<kv::SimAnalytics::Event>;

// The whole event log, compared in order, so a second "level_fail" or a stray "LevelRespawn"
// breaks the match too.
const Events failed = {{"level_start", {{"level_index", 1}}}, {"level_fail", {{"level_index", 1}}}};

// The third crash of an attempt, and the offer opened 0.5 s later.
void openOffer(LevelRun& run) {
    // Two crashes are already saved, so the single one below is the third. A failed ASSERT leaves
    // only this helper, which must return void for it, and the calling test carries on.
    run.start(2);
    run.crash();
    run.game->seconds(0.5f);
    ASSERT_TRUE(run.gui().RewardVideoPanel->activeSelf());
}

TEST(ContinueOffer, TheBarFillsEachSecondAndTheOfferExpiresAfterFive) {
    LevelRun run;
    openOffer(run);
    GUIController& gui = run.gui();
    EXPECT_FLOAT_EQ(gui.rewardTimer->fillAmount, 0.2f) << "at once";
    for (const auto& icon : {gui.img1, gui.img2, gui.img3}) EXPECT_FALSE(icon->activeSelf());
    for (const auto& icon : {gui.lifeminus1, gui.lifeminus2, gui.lifeminus3})
        EXPECT_TRUE(icon->activeSelf());
    const float expected[] = {0.4f, 0.6f, 0.8f, 1.0f};
    // Moves the samples 0.05 s past each tick of the countdown, so that none lands on the frame
    // where the bar changes. The loop then reads at 1.05, 2.05, 3.05 and 4.05 s.
    run.game->seconds(0.05f);
    for (float fill : expected) {
        run.game->seconds(1);
        EXPECT_FLOAT_EQ(gui.rewardTimer->fillAmount, fill);
        EXPECT_TRUE(gui.RewardVideoPanel->activeSelf());
    }
    // Stricter than the loop's last check, which tolerates a few units of rounding: the fill must
    // be exactly 1, with no error left over from adding fifths.
    EXPECT_EQ(gui.rewardTimer->fillAmount, 1.0f) << "exactly full after 4 s";
    EXPECT_FALSE(gui.LevelFailPanel->activeSelf());
    run.game->seconds(1);  // 5.05 s after the offer opened
    EXPECT_TRUE(gui.LevelFailPanel->activeSelf());
    EXPECT_FALSE(gui.RewardVideoPanel->activeSelf());
    EXPECT_EQ(run.store().getInt("crashed"), 0);
    EXPECT_TRUE(run.body().isWin);
    EXPECT_FALSE(run.body().adBool);
    EXPECT_EQ(run.events(), failed);
}

TEST(ContinueOffer, DecliningFailsAtOnceAndReportsWhenTheCountdownEnds) {
    LevelRun run;
    openOffer(run);
    GUIController& gui = run.gui();
    // A score other than zero, so that the reset checked below can be seen.
    Motorcycle_Controller::score = 250;
    gui.OnButtonPress("No");
    EXPECT_TRUE(gui.LevelFailPanel->activeSelf());
    EXPECT_FALSE(gui.RewardVideoPanel->activeSelf());
    EXPECT_EQ(run.store().getInt("crashed"), 0);
    EXPECT_EQ(Motorcycle_Controller::score, 0);
    // Declining shows the fail panel but leaves the countdown running, and its end sends the
    // event. The offer has only just opened, so 4.9 s falls short of the five seconds and another
    // 0.2 s passes them.
    run.game->seconds(4.9f);
    EXPECT_EQ(run.count("level_fail"), 0) << "the countdown still runs";
    run.game->seconds(0.2f);
    EXPECT_EQ(run.events(), failed);
}

// A finished or skipped video puts the rider back at once (no checkpoint here:
// the level reloads, marked as a respawn); only a finished one shows the extra
// life. A failed one leaves the rider down with the offer closed.
TEST(ContinueOffer, TheVideoResultDecidesTheContinue) {
    struct Case {
        kv::ShowResult result;
        bool putBack;
        bool extraLife;
    };
    for (const Case c :
         {Case{kv::ShowResult::finished, true, true}, Case{kv::ShowResult::skipped, true, false},
          Case{kv::ShowResult::failed, false, false}}) {
        RunSettings settings;
        settings.videos = filling();
        settings.videos.videoResult = c.result;
        LevelRun run(settings);
        openOffer(run);
        // A `Ref` turns false once its object is destroyed, which is how the reload is detected
        // below. A plain reference would dangle there.
        const kv::Ref<GUIController> gui = &run.gui();
        run.gui().OnButtonPress("Reward");
        const std::string name = std::to_string(int(c.result));
        EXPECT_EQ(run.videoPlaying(), "rewardedVideo") << name;
        EXPECT_FALSE(gui->RewardVideoPanel->activeSelf()) << name;
        EXPECT_FALSE(run.body().respawnRoutine.running()) << name << ": countdown stopped";
        // The simulated video runs on its own clock, apart from the game's frames. Its result is
        // therefore delivered here while the old scene still stands, and the icons can be read
        // through `gui` before the next frame reloads the level.
        run.videos.update(settings.videos.videoSeconds);
        EXPECT_EQ(gui->img2->activeSelf(), c.extraLife) << name;
        EXPECT_EQ(gui->lifeminus3->activeSelf(), !c.extraLife) << name;
        EXPECT_EQ(gui->lifecount->text, "0") << name;
        run.game->frames(1);
        EXPECT_EQ(!gui, c.putBack) << name << ": reloaded";
        EXPECT_EQ(run.store().getInt("Respawn"), c.putBack ? 1 : 0) << name;
        // The count stays at 3 even when the video failed. After a continue, the next crash is
        // therefore the fourth, which ends the attempt without an offer.
        EXPECT_EQ(run.store().getInt("crashed"), 3) << name << ": one more crash bought";
        // Longer than the full five-second countdown, so one that was still running would have
        // sent its "level_fail" by now.
        run.game->seconds(6);
        EXPECT_EQ(run.count("level_fail"), 0) << name << ": the stopped countdown fails nothing";
        // Sent once whatever the video's result, so the event marks the request for a continue and
        // not its success.
        EXPECT_EQ(run.count("LevelRespawn"), 1) << name;
        EXPECT_EQ(run.count("level_start"), 1) << name << ": none for the reload";
    }
}

TEST(ContinueOffer, AfterAContinueTheNextCrashFailsWithoutASecondOffer) {
    LevelRun run;
    openOffer(run);
    run.gui().OnButtonPress("Reward");
    run.videos.update(1);
    run.game->frames(2);  // reloaded with "crashed" 3
    EXPECT_EQ(run.gui().lifecount->text, "0");
    run.crash();
    EXPECT_TRUE(run.gui().LevelFailPanel->activeSelf());
    EXPECT_EQ(run.store().getInt("crashed"), 0);
    // Twice the 0.5 s after which a third crash opens its offer, so a late one would show here.
    run.game->seconds(1);
    EXPECT_FALSE(run.gui().RewardVideoPanel->activeSelf());
    EXPECT_EQ(run.count("level_fail"), 0) << "no event, no advert at crash 4";
}

TEST(ContinueOffer, WithoutAVideoTheNoticeShowsAndTheLevelFailsShortlyAfter) {
    // Online or not makes no difference when no video is filled: both runs must give the same
    // notice, delay and events.
    for (const bool online : {false, true}) {
        RunSettings settings;
        settings.online = online;
        settings.videos = adverts::notFilling();
        LevelRun run(settings);
        openOffer(run);
        GUIController& gui = run.gui();
        gui.OnButtonPress("Reward");
        EXPECT_TRUE(gui.VideoNotAvailable->activeSelf()) << online;
        EXPECT_TRUE(gui.RewardVideoPanel->activeSelf()) << online;
        EXPECT_FALSE(gui.LevelFailPanel->activeSelf()) << online;
        // The notice stays over the open offer for between 0.25 and 0.35 s before the fail panel
        // replaces both checks' state, far sooner than the countdown would end.
        run.game->seconds(0.25f);
        EXPECT_FALSE(gui.LevelFailPanel->activeSelf()) << online;
        run.game->seconds(0.1f);
        EXPECT_TRUE(gui.LevelFailPanel->activeSelf()) << online;
        EXPECT_FALSE(gui.RewardVideoPanel->activeSelf()) << online;
        EXPECT_EQ(run.store().getInt("crashed"), 0) << online;
        // "LevelRespawn" is logged although no video could play, and it comes before the failure.
        // Its key is "Level", unlike the "level_index" of the other two.
        const Events expected = {{"level_start", {{"level_index", 1}}},
                                 {"LevelRespawn", {{"Level", 1}}},
                                 {"level_fail", {{"level_index", 1}}}};
        EXPECT_EQ(run.events(), expected) << online;
    }
}

TEST(ContinueOffer, PausedTheCountdownCrawls) {
    LevelRun run;
    openOffer(run);
    run.gui().OnButtonPress("Pause");
    // Ten seconds of frames would be twice the whole countdown at normal speed. The bar still at
    // its first fifth shows that not even one countdown second has passed while paused.
    run.game->seconds(10);
    EXPECT_FLOAT_EQ(run.gui().rewardTimer->fillAmount, 0.2f);
    EXPECT_TRUE(run.gui().RewardVideoPanel->activeSelf());
}

}  // namespace
