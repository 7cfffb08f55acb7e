// The panel of the maker's other games on the real level scene: it takes the
// place of the fail panel and gives it back as it was; opened through the rider
// body trigger it also keeps the level-end advert away for the attempt.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "level/body_trigger.h"
#include "support/menu_run.h"

namespace {

// Each object of the panel with whether it is active itself, depth first.
std::vector<std::pair<const kv::GameObject*, bool>> activeStates(const kv::GameObject& panel) {
    std::vector<std::pair<const kv::GameObject*, bool>> states{{&panel, panel.activeSelf()}};
    for (const kv::GameObject* child : panel.children()) {
        auto below = activeStates(*child);
        states.insert(states.end(), below.begin(), below.end());
    }
    return states;
}

class MoreGamesPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        run.start("Main");
        run.game->store().setInt("crashed", 4);
        BodyTrigger::instance->LateFa();  // the level has failed
    }
    GUIController& gui() { return *GUIController::instance; }
    menu_test::MenuRun run;
};

TEST_F(MoreGamesPanelTest, ClosingThePanelRestoresTheFailPanelExactly) {
    const auto failed = activeStates(*gui().LevelFailPanel);
    const bool rewardOffer = gui().RewardVideoPanel->activeSelf();
    gui().gamelinkimg();
    EXPECT_TRUE(gui().panel->activeInHierarchy());
    EXPECT_FALSE(gui().LevelFailPanel->activeSelf());
    gui().crossbtn();
    EXPECT_FALSE(gui().panel->activeSelf());
    EXPECT_EQ(activeStates(*gui().LevelFailPanel), failed);
    EXPECT_EQ(gui().RewardVideoPanel->activeSelf(), rewardOffer);
    EXPECT_EQ(run.game->world().activeSceneName(), "Main");
}

TEST_F(MoreGamesPanelTest, TheDeveloperButtonOpensTheMakersPage) {
    gui().gamelinkimg();
    gui().frthbtn();
    EXPECT_EQ(run.device.opened(), std::vector<std::string>{korvane::MenuLinks::developerPage});
    EXPECT_TRUE(gui().panel->activeSelf()) << "the panel stays for the way back";
}

TEST_F(MoreGamesPanelTest, OnlyTheBodyTriggersVariantClearsItsAdvertFlag) {
    BodyTrigger& trigger = *BodyTrigger::instance;
    trigger.adBool = true;
    gui().gamelinkimg();
    EXPECT_TRUE(trigger.adBool);
    gui().crossbtn();
    trigger.gamelinkimg();
    EXPECT_TRUE(gui().panel->activeSelf());
    EXPECT_FALSE(gui().LevelFailPanel->activeSelf());
    EXPECT_FALSE(trigger.adBool);
    gui().crossbtn();
    EXPECT_TRUE(gui().LevelFailPanel->activeSelf());
    EXPECT_FALSE(trigger.adBool);
}

// Opened before the level ends, the body trigger's variant leaves the fail that
// follows without its advert; the interface's own variant does not.
TEST(MoreGamesAdvertTest, OnlyTheBodyTriggersVariantKeepsTheFailAdvertAway) {
    for (const bool throughTrigger : {false, true}) {
        menu_test::MenuRun run;
        run.start("Main");
        if (throughTrigger)
            BodyTrigger::instance->gamelinkimg();
        else
            GUIController::instance->gamelinkimg();
        BodyTrigger::instance->LateFa();
        EXPECT_TRUE(GUIController::instance->LevelFailPanel->activeSelf()) << throughTrigger;
        EXPECT_EQ(run.videoPlaying(), throughTrigger ? "" : "video") << throughTrigger;
    }
}

}  // namespace
