// The menu's rate-us prompt: lighting the stars, the rate or thank-you offer,
// rating online and offline, thanks, closing, and the rated marker that the menu
// shows from then on; and the rotating promotion button with its links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/gamelink_btn.h"
#include "menu/rate_stars.h"
#include "support/menu_run.h"

namespace menu_test {
namespace {

// Drives the rating panel through the menu's own handlers and checks what is shown, what is stored
// under "Rate1" and which pages the device opened. Every RateUsTest case begins after SetUp has
// started the menu and pressed "RateUs", so the panel is already open when the body runs. The
// stars' state is read from their image colours. The PromotionTest cases make a MenuRun of their
// own and start the menu without opening the panel.
class RateUsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        run.startMenu();
        run.press("RateUs");
    }
    int lit() {
        int count = 0;
        for (auto& star : run.menu().starBtns)
            count +=
                star->getComponentInChildren<kv::ui::Image>()->color == korvane::rating::litColour;
        return count;
    }
    // Completes lit(), which counts but does not say which stars are on. After the first unlit
    // star a lit one fails, so a count of 3 together with true here means the first three entries
    // of starBtns. None lit and all lit both pass.
    bool litInOrder() {
        bool seenUnlit = false;
        for (auto& star : run.menu().starBtns) {
            const bool on =
                star->getComponentInChildren<kv::ui::Image>()->color == korvane::rating::litColour;
            if (on && seenUnlit) return false;
            seenUnlit = seenUnlit || !on;
        }
        return true;
    }
    bool shown(const kv::Ref<kv::GameObject>& object) { return run.shown(object); }
    MenuRun run;
};

TEST_F(RateUsTest, OpeningThePanelPlaysItsAnimations) {
    MainMenu& menu = run.menu();
    EXPECT_TRUE(shown(menu.ratePanel));
    EXPECT_TRUE(menu.rateImg->getComponent<kv::ui::Tween>()->playing());
    EXPECT_TRUE(menu.closeBtn->getComponent<kv::ui::Tween>()->playing());
}

TEST_F(RateUsTest, ThreeStarsOfferThanksAndFourOfferTheStorePage) {
    MainMenu& menu = run.menu();
    // The taps jump up and down, so a lower one has to put out stars lit by the one before: 5
    // followed by 1 must leave a single star. They also cross the line between 3 and 4 in both
    // directions, so the button offered earlier has to go away again.
    const struct {
        int star;
        bool rates;
    } taps[] = {{3, false}, {4, true}, {2, false}, {5, true}, {1, false}};
    for (const auto& tap : taps) {
        menu.starClicked(tap.star);
        EXPECT_EQ(lit(), tap.star);
        EXPECT_TRUE(litInOrder());
        EXPECT_EQ(shown(menu.rateBtn), tap.rates) << "star " << tap.star;
        EXPECT_EQ(shown(menu.thankuBtn), !tap.rates) << "star " << tap.star;
    }
}

TEST_F(RateUsTest, ThanksIsRememberedAndTheMenuShowsItsRatedMarker) {
    MainMenu& menu = run.menu();
    menu.starClicked(2);
    menu.thankuBtnClicked();
    EXPECT_EQ(run.game->store().getInt("Rate1"), 1);
    EXPECT_FALSE(shown(menu.ratePanel));
    EXPECT_TRUE(shown(menu.disableRateBtn));
    // The menu starts again here, so the next check asks run.menu() anew and does not use the
    // reference taken at the top.
    run.returnFromLevel("Home");
    EXPECT_TRUE(shown(run.menu().disableRateBtn)) << "at every later start";
}

TEST_F(RateUsTest, RatingOnlineOpensTheStorePageAndClosesAMomentLater) {
    MainMenu& menu = run.menu();
    menu.starClicked(5);
    menu.rateLink();
    EXPECT_EQ(run.device.opened(), std::vector<std::string>{korvane::MenuLinks::storePage});
    EXPECT_EQ(run.game->store().getInt("Rate1"), 1);
    // Still open straight after the tap: only the passing of time closes the panel, within 0.15 s.
    EXPECT_TRUE(shown(menu.ratePanel));
    run.game->seconds(0.15f);
    EXPECT_FALSE(shown(menu.ratePanel));
    EXPECT_TRUE(shown(menu.disableRateBtn));
    EXPECT_EQ(lit(), 5) << "the stars stay as the player left them";
}

TEST_F(RateUsTest, RatingOfflineWarnsThenClearsTheStarsAndRemembersNothing) {
    MainMenu& menu = run.menu();
    run.device.setOnline(false);
    menu.starClicked(4);
    menu.rateLink();
    EXPECT_TRUE(run.device.opened().empty());
    EXPECT_TRUE(shown(menu.rateWarning));
    EXPECT_FALSE(shown(menu.rateBtn)) << "the notice takes the rate button's place";
    // The two waits bracket the delay: the panel is still up after 0.9 s and gone after 1.1 s in
    // all.
    run.game->seconds(0.9f);
    EXPECT_TRUE(shown(menu.ratePanel));
    run.game->seconds(0.2f);
    EXPECT_FALSE(shown(menu.ratePanel));
    // With the panel hidden, the objects' own flags are read, since a flag left on could bring the
    // object back at the next opening.
    EXPECT_FALSE(menu.rateWarning->activeSelf());
    EXPECT_FALSE(menu.rateBtn->activeSelf());
    EXPECT_EQ(lit(), 0);
    EXPECT_EQ(run.game->store().getInt("Rate1"), 0);
    EXPECT_FALSE(shown(menu.disableRateBtn));
}

TEST_F(RateUsTest, CloseClearsTheStarsAndButtonsWithoutRating) {
    MainMenu& menu = run.menu();
    menu.starClicked(4);
    menu.closeRateBtnClicked();
    EXPECT_FALSE(shown(menu.ratePanel));
    EXPECT_FALSE(menu.rateBtn->activeSelf());
    EXPECT_FALSE(menu.thankuBtn->activeSelf());
    EXPECT_EQ(lit(), 0);
    EXPECT_EQ(run.game->store().getInt("Rate1"), 0);
    EXPECT_FALSE(shown(menu.disableRateBtn));
}

TEST(PromotionTest, FourButtonsTakeTurnsEveryOneAndAHalfSeconds) {
    MenuRun run;
    run.startMenu();
    GamelinkBTN& promo = *run.game->world().findFirst<GamelinkBTN>();
    // True when the expected button is the one active among the four and its tween is playing; a
    // second active button or a still one gives false.
    const auto onlyShown = [&](int expected) {
        const kv::GameObject* buttons[] = {promo.btn1.get(), promo.btn2.get(), promo.btn3.get(),
                                           promo.btn4.get()};
        for (int i = 0; i < 4; ++i)
            if (buttons[i]->activeSelf() != (i == expected)) return false;
        return buttons[expected]->getComponent<kv::ui::Tween>()->playing();
    };
    EXPECT_TRUE(onlyShown(0));
    // Five turns from button 0 cover a full round, the wrap from index 3 back to 0 and one step
    // beyond it.
    const int order[] = {1, 2, 3, 0, 1};
    for (int expected : order) {
        run.game->seconds(1.5f);
        EXPECT_TRUE(onlyShown(expected)) << "button " << expected + 1;
    }
}

TEST(PromotionTest, EachButtonOpensItsGamesStorePage) {
    MenuRun run;
    run.startMenu();
    GamelinkBTN& promo = *run.game->world().findFirst<GamelinkBTN>();
    promo.promoGameA();
    promo.promoGameB();
    promo.promoGameC();
    promo.promoGameD();
    // One comparison covers the order, each handler's own link and the absence of extra pages.
    EXPECT_EQ(run.device.opened(), std::vector<std::string>(korvane::MenuLinks::otherGames.begin(),
                                                            korvane::MenuLinks::otherGames.end()));
}

}  // namespace
}  // namespace menu_test
