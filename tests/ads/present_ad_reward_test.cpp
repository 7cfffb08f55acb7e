// The continue offer's watch button: offline it replaces the offer with the
// no-video notice and stops time; online it leaves the offer to the video.
#include <gtest/gtest.h>

#include "ads/present_ad_reward.h"
#include "platform/core/game_time.h"
#include "platform/ui/button.h"
#include "support/advert_run.h"

namespace {

using adverts::AdvertRun;

// The continue offer opened; its button's behaviours are set up at the next frame.
struct Offer {
    explicit Offer(AdvertRun& run) : gui(run.game->gui()) {
        gui.RewardVideoPanel->setActive(true);
        run.game->frames(1);
        watch = run.game->object("Canvas/Reward Video Panel/Card/Watch Button")
                    .getComponent<kv::ui::Button>();
    }
    // A tap as the player makes it: press and release over the button.
    void tapWatch() { watch->release(watch->press(), true); }

    GUIController& gui;
    kv::ui::Button* watch = nullptr;
};

TEST(PresentAdReward, HooksItselfToItsOwnButton) {
    AdvertRun run;
    run.start("Main");
    const Offer offer(run);
    auto* reward = run.game->object("Canvas/Reward Video Panel/Card/Watch Button")
                       .getComponent<PresentAdReward>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->button.get(), offer.watch);
    EXPECT_FLOAT_EQ(reward->coolDown, 30);
    EXPECT_EQ(reward->zoneId, "rewardedVideo");
}

TEST(PresentAdReward, AnOfflineTapShowsTheNoticeAndStopsTime) {
    AdvertRun run({.online = false});
    run.start("Main");
    Offer offer(run);
    offer.tapWatch();
    EXPECT_TRUE(offer.gui.VideoNotAvailable->activeSelf());
    EXPECT_FALSE(offer.gui.RewardVideoPanel->activeSelf());
    EXPECT_FLOAT_EQ(kv::time().timeScale, 0);
    const double before = kv::time().time;
    run.game->seconds(1);
    EXPECT_EQ(kv::time().time, before) << "the offer's countdown stands still";
}

// The button's own binding ("Reward") asks for the rewarded video, which takes the
// offer's place; the watch button itself adds nothing.
TEST(PresentAdReward, AnOnlineTapLeavesTheOfferToTheVideo) {
    AdvertRun run;
    run.start("Main");
    Offer offer(run);
    offer.tapWatch();
    EXPECT_EQ(run.videoPlaying(), "rewardedVideo");
    EXPECT_FALSE(offer.gui.VideoNotAvailable->activeSelf());
    EXPECT_FALSE(offer.gui.RewardVideoPanel->activeSelf());
    EXPECT_FLOAT_EQ(kv::time().timeScale, 1);
}

// The button's own binding ("Reward") runs too, and reports the accepted offer.
TEST(PresentAdReward, TheTapStillSendsTheRespawnEvent) {
    for (const bool online : {true, false}) {
        AdvertRun run({.online = online});
        run.game->store().setInt("LevelNumber", 7);
        run.game->loadScene("Main");
        run.game->frames(1);
        Offer(run).tapWatch();
        const std::vector<kv::SimAnalytics::Event> expected = {
            {"level_start", {{"level_index", 7}}}, {"LevelRespawn", {{"Level", 7}}}};
        EXPECT_EQ(run.analytics.eventsThisRun(), expected) << online;
    }
}

}  // namespace
