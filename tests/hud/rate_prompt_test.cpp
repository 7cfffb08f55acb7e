// The level's rating prompt on the real level scene: the stars it shares with the
// menu, the rate and thank-you answers online and offline, "Rate1", and the return
// to the menu a moment after each answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/rate_stars.h"
#include "support/menu_run.h"

namespace {

// Walks up from the object's parent, so an object does not count as inside itself, and the walk
// ends with false once a root without a parent is passed.
bool inside(const kv::GameObject& object, const kv::GameObject& ancestor) {
    for (const kv::GameObject* at = object.parent(); at; at = at->parent())
        if (at == &ancestor) return true;
    return false;
}

class RatePromptTest : public ::testing::Test {
  protected:
    void SetUp() override { run.start("Main"); }
    GUIController& gui() { return *GUIController::instance; }
    kv::Color starColour(int index) {
        return gui().starBtns[index]->getComponentInChildren<kv::ui::Image>()->color;
    }
    // Counts by exact equality with the lit colour, so the count means something only while the
    // unlit colour differs from it.
    int lit() {
        int count = 0;
        for (int i = 0; i < static_cast<int>(gui().starBtns.size()); ++i)
            count += starColour(i) == korvane::rating::litColour;
        return count;
    }
    menu_test::MenuRun run;
};

TEST_F(RatePromptTest, TheSceneGivesFiveStarsOnTheCompletePanel) {
    ASSERT_EQ(gui().starBtns.size(), 5u);
    for (const auto& star : gui().starBtns) {
        EXPECT_FALSE(star->activeInHierarchy()) << "hidden while riding";
        EXPECT_TRUE(inside(*star, *gui().LevelCompletePanel)) << star->name();
    }
    EXPECT_FALSE(gui().rateBtn->activeSelf());
    EXPECT_FALSE(gui().thankuBtn->activeSelf());
    EXPECT_FALSE(gui().warningPanel->activeSelf());
}

TEST_F(RatePromptTest, FourStarsOrMoreOfferTheStorePageAndFewerTheThanks) {
    // An arbitrary colour is put on `dummyBtn` first, so the unlit stars can match only if a tap
    // takes their colour from that button's image when it happens.
    const kv::Color unlit{0.1f, 0.2f, 0.3f, 1};
    gui().dummyBtn->getComponent<kv::ui::Image>()->color = unlit;
    // The taps go up and down on one scene, so each has to undo the one before: going from 4 to 2
    // must darken stars 3 and 4 again and swap the rate button for the thanks.
    const struct {
        int star;
        bool rates;
    } taps[] = {{3, false}, {4, true}, {2, false}, {5, true}, {1, false}};
    for (const auto& tap : taps) {
        gui().starClicked(tap.star);
        EXPECT_EQ(lit(), tap.star);
        // Taps count from 1 and `starBtns` from 0, so a tap on 3 lights indices 0 to 2.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(starColour(i), i < tap.star ? korvane::rating::litColour : unlit)
                << "star " << i + 1 << " after a tap on " << tap.star;
        EXPECT_EQ(gui().rateBtn->activeSelf(), tap.rates) << "star " << tap.star;
        EXPECT_EQ(gui().thankuBtn->activeSelf(), !tap.rates) << "star " << tap.star;
    }
}

// Every answer ends in "Home" after its delay: the menu loads and runs its
// return sequence.
TEST(RatePromptAnswerTest, EachAnswerReturnsToTheMenuAfterItsDelay) {
    const struct {
        const char* answer;
        bool online;
        float delay;
        int rate1;
        bool storePageOpened;
        bool warned;
    } cases[] = {
        {"rate", true, 0.2f, 1, true, false},
        {"rate", false, 1.0f, 0, false, true},
        {"thanks", true, 0.1f, 1, false, false},
        {"thanks", false, 0.1f, 1, false, false},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.answer) + (c.online ? " online" : " offline");
        menu_test::MenuRun run;
        run.start("Main");
        run.device.setOnline(c.online);
        GUIController& gui = *GUIController::instance;
        // Set beforehand so that the check after the return proves the flag was cleared on the
        // way, not merely never set.
        GUIController::levelSelect = true;
        if (std::string(c.answer) == "rate") {
            gui.starClicked(5);
            gui.rateGame();
        } else {
            gui.starClicked(2);
            gui.thankuClicked();
        }
        // Read before any game time passes: the answer itself saves "Rate1" and opens the page,
        // and only the change of scene waits for the delay.
        EXPECT_EQ(run.game->store().getInt("Rate1"), c.rate1) << name;
        EXPECT_EQ(run.device.opened(), c.storePageOpened
                                           ? std::vector<std::string>{korvane::MenuLinks::storePage}
                                           : std::vector<std::string>{})
            << name;
        EXPECT_EQ(gui.warningPanel->activeSelf(), c.warned) << name;
        // The two waits bracket the delay by 0.05 s on either side. For 0.2 s the level is still
        // there at 0.15 s and the menu is loaded at 0.25 s.
        run.game->seconds(c.delay - 0.05f);
        EXPECT_EQ(run.game->world().activeSceneName(), "Main") << name;
        EXPECT_FALSE(gui.dummyPanel->activeSelf()) << name;
        run.game->seconds(0.1f);
        EXPECT_EQ(run.game->world().activeSceneName(), "LevelSelection") << name;
        EXPECT_TRUE(MainMenu::menuClicked) << name;
        EXPECT_FALSE(GUIController::levelSelect) << name;
        // Read a second time because the menu has now run its return sequence, which must leave
        // the saved answer as it was.
        EXPECT_EQ(run.game->store().getInt("Rate1"), c.rate1) << name << ", in the menu";
    }
}

TEST(RatePromptAnswerTest, ARatingRememberedInALevelMarksTheMenuAsRated) {
    menu_test::MenuRun run;
    run.start("Main");
    GUIController::instance->starClicked(4);
    GUIController::instance->rateGame();
    // Long enough for the online delay of 0.2 s but not for the offline one of 1 s, so the
    // assertion below also relies on the run starting online.
    run.game->seconds(0.3f);
    ASSERT_EQ(run.game->world().activeSceneName(), "LevelSelection");
    EXPECT_TRUE(run.shown(run.menu().disableRateBtn));
}

}  // namespace
