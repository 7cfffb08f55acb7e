// The dashboard's riding feedback in the real level scene: the running time counts every frame
// and stops at the finish, the progress line fills as the bike rides towards the finish, and a
// paid flip shows its banner for a moment.
#include "hud/ride_feedback.h"

#include <gtest/gtest.h>

#include "bike/motorcycle_controller.h"
#include "hud/gui_controller.h"
#include "level/body_trigger.h"
#include "state/ride_times.h"
#include "support/game_harness.h"

namespace {

class RideFeedbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.store().setInt("LevelNumber", 1);
        game.loadScene("Main");
    }
    RideFeedback& feedback() { return *game.world().findFirst<RideFeedback>(); }
    gameplay::Game game;
};

TEST_F(RideFeedbackTest, TheTimerCountsFromTheLevelsStartAndStopsAtTheFinish) {
    game.frames(90);
    EXPECT_EQ(feedback().timer->text, korvane::rideTimeText(1.5));
    EXPECT_TRUE(feedback().timer->gameObject().parent() == game.gui().dashBoard_Panel.get())
        << "on the dashboard";
    BodyTrigger::finish = true;  // as the finish line does when the bike meets it
    game.frames(1);
    EXPECT_EQ(feedback().timer->text, korvane::rideTimeText(1.5 + 1.0 / 60))
        << "the frame of the finish counts";
    game.frames(60);
    EXPECT_EQ(feedback().timer->text, korvane::rideTimeText(1.5 + 1.0 / 60));
}

TEST_F(RideFeedbackTest, TheProgressLineFillsAsTheBikeRidesTowardsTheFinish) {
    game.frames(2);
    EXPECT_NEAR(feedback().progress->fillAmount, 0, 1e-4f) << "the bike settles on its wheels";
    game.seconds(6);  // the start sequence, then the throttle
    game.bike().accelerate = true;
    game.seconds(4);
    const float partWay = feedback().progress->fillAmount;
    EXPECT_GT(partWay, 0.05f);
    EXPECT_LT(partWay, 1);
    game.seconds(2);
    EXPECT_GT(feedback().progress->fillAmount, partWay);
}

TEST_F(RideFeedbackTest, APaidFlipShowsItsBannerForAMoment) {
    game.frames(2);
    kv::GameObject& banner = feedback().flipBanner->gameObject();
    EXPECT_FALSE(banner.activeSelf());
    GUIController::flipAmount += 150;
    game.frames(1);
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_EQ(feedback().flipBanner->text, "FRONT FLIP +150");
    game.seconds(feedback().bannerSeconds - 0.1f);
    EXPECT_TRUE(banner.activeSelf());
    game.seconds(0.2f);
    EXPECT_FALSE(banner.activeSelf());
}

TEST(RideFeedbackText, NamesEachFlipByItsCoins) {
    EXPECT_EQ(RideFeedback::flipBannerText(100), "BACK FLIP +100");
    EXPECT_EQ(RideFeedback::flipBannerText(150), "FRONT FLIP +150");
    EXPECT_EQ(RideFeedback::flipBannerText(250), "FLIPS +250");
}

}  // namespace
