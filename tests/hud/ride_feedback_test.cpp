// The dashboard's riding feedback in the real level scene: the running time counts every frame
// and stops at the finish, the progress line fills as the bike rides towards the finish, and a
// paid flip shows its banner for a moment.
#include "hud/ride_feedback.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bike/motorcycle_controller.h"
#include "hud/gui_controller.h"
#include "level/body_trigger.h"
#include "state/ride_times.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"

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

// The flows that win level 1 (without a crash, and through a respawn at its checkpoint), with the
// dashboard's time checked against the complete panel's after the finish: the same clock.
class DashboardTimeOfAWin : public ::testing::TestWithParam<const char*> {};

TEST_P(DashboardTimeOfAWin, IsTheCompletePanelsTime) {
    kv::test::temp::TempFolder folder;
    const std::string flow = kv::test::temp::readBytes(std::string(KORVANE_SOURCE_DIR) +
                                                       "/tests/scripts/" + GetParam() + ".txt");
    const std::string rideLabel = "expect-label GUIController.RideTime Time ";
    const size_t at = flow.find(rideLabel);
    ASSERT_NE(at, std::string::npos) << "the flow checks the panel's time";
    const size_t from = at + rideLabel.size();
    const std::string panelTime = flow.substr(from, flow.find('\n', from) - from);
    const std::filesystem::path script = folder.path() / "win.txt";
    kv::test::temp::writeBytes(script, flow + "\nexpect-label RideFeedback.timer " + panelTime +
                                           "\nwait 1\nexpect-label RideFeedback.timer " +
                                           panelTime + "\n");
    const std::filesystem::path errors = folder.path() / "stderr.txt";
    const std::string command = std::string("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ") +
                                KORVANE_BINARY + " --headless --data-dir " +
                                (folder.path() / "data").string() + " --script " + script.string() +
                                " 2>" + errors.string();
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << kv::test::temp::readBytes(errors);
}

INSTANTIATE_TEST_SUITE_P(Flows, DashboardTimeOfAWin,
                         ::testing::Values("level_win", "level_checkpoint_win"));

TEST(RideFeedbackText, NamesEachFlipByItsCoins) {
    EXPECT_EQ(RideFeedback::flipBannerText(100), "BACK FLIP +100");
    EXPECT_EQ(RideFeedback::flipBannerText(150), "FRONT FLIP +150");
    EXPECT_EQ(RideFeedback::flipBannerText(250), "FLIPS +250");
}

}  // namespace
