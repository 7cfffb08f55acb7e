// The menu's controller on the real menu scene: the main screen at app start,
// the navigation ids, the three ways in (app start, "Home", "Next"), the return
// sequence's timing and its one interstitial, the back key and the sound switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/game_time.h"
#include "platform/input/input.h"
#include "support/menu_run.h"

namespace menu_test {
namespace {

using Field = kv::Ref<kv::GameObject> MainMenu::*;

// Each test starts a menu of its own, seeds the store before startMenu where the start has to
// react to it, and then acts through button ids or direct calls on MainMenu. Panels are named by
// pointers to MainMenu's members, so one loop can check a whole list of them on whichever menu
// object is current. Statics such as isGameStart and menuClicked belong to the class and not to a
// scene, which is why the tests of a return from a level look at them too.
TEST(MainMenuTest, TheAppStartsOnTheMainScreenWithAFreshAttemptAhead) {
    MenuRun run;
    // Leftovers of an earlier attempt; the menu's start has to set both back to 0.
    run.game->store().setInt("crashed", 2);
    run.game->store().setInt("Respawn", 1);
    kv::time().timeScale = 0.0005f;  // a level left while paused
    run.startMenu();
    MainMenu& menu = run.menu();
    for (Field shown : {&MainMenu::MainPanel, &MainMenu::ButtonsPanel, &MainMenu::mainBG,
                        &MainMenu::bike, &MainMenu::City})
        EXPECT_TRUE(run.shown(menu.*shown));
    for (Field hidden :
         {&MainMenu::SettingsPanel, &MainMenu::HeroSelectionPanel, &MainMenu::BikeSelectionPanel,
          &MainMenu::LevelSelectionPanel, &MainMenu::LoadingPanel, &MainMenu::quitpanel,
          &MainMenu::HeroEnv, &MainMenu::BikeBG, &MainMenu::ratePanel, &MainMenu::disableRateBtn})
        EXPECT_FALSE(run.shown(menu.*hidden)) << (menu.*hidden)->name();
    EXPECT_FLOAT_EQ(kv::time().timeScale, 1);
    EXPECT_EQ(MainMenu::totalLevels, 30);
    EXPECT_EQ(run.game->store().getInt("crashed"), 0);
    EXPECT_EQ(run.game->store().getInt("Respawn"), 0);
    // Nothing was stored under Sound, so the start itself has to write the default.
    EXPECT_EQ(run.game->store().getText("Sound"), "On");
    EXPECT_TRUE(menu.Sound);
    EXPECT_EQ(menu.AmountText->text, "0");
    EXPECT_EQ(menu.AmountText1->text, "0");
    run.game->frames(1);
    EXPECT_TRUE(run.eventually([&] { return run.smallBannerOnScreen(); }));
    // Gives a return sequence time to show its advert, so the check below does not pass merely
    // because it came too early.
    run.game->frames(10);
    EXPECT_FALSE(run.interstitialOnScreen()) << "no return sequence at app start";
}

TEST(MainMenuTest, TheStartEventIsSentOncePerRun) {
    MenuRun run;
    run.startMenu();
    // Starts the menu a second time in the same run; a start event tied to the scene instead of
    // the run would be counted twice.
    run.returnFromLevel("Home");
    int sent = 0;
    // The comparison adds 1 for each event of that name and 0 for the others.
    for (const auto& event : run.analytics.eventsThisRun()) sent += event.name == "Version_11";
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(MainMenu::isGameStart);
}

// Each id from the screen it is pressed on: what it shows and what it hides.
struct Navigation {
    std::vector<std::string> before;  // ids pressed first, from the main screen
    std::string id;
    // Both lists hold only the panels that matter to the id; a panel in neither list is not
    // checked.
    std::vector<Field> shown;
    std::vector<Field> hidden;
};

class NavigationTest : public ::testing::TestWithParam<Navigation> {};

TEST_P(NavigationTest, TheIdShowsAndHidesItsPanels) {
    MenuRun run;
    run.startMenu();
    // Every row gets a new menu, so the screen it begins on is rebuilt from the main screen by
    // pressing these ids in order.
    for (const std::string& id : GetParam().before) run.press(id);
    run.press(GetParam().id);
    for (Field shown : GetParam().shown)
        EXPECT_TRUE(run.shown(run.menu().*shown)) << (run.menu().*shown)->name();
    for (Field hidden : GetParam().hidden)
        EXPECT_FALSE(run.shown(run.menu().*hidden)) << (run.menu().*hidden)->name();
}

using M = MainMenu;
// BackFromLevels and BackFromLevel are separate ids that both lead back to the bike shop. The last
// row presses MainPlay in lower case: ids are compared exactly, so the main screen has to stay as
// it was.
INSTANTIATE_TEST_SUITE_P(
    Ids, NavigationTest,
    ::testing::Values(
        Navigation{{},
                   "MainPlay",
                   {&M::HeroSelectionPanel, &M::HeroEnv},
                   {&M::MainPanel, &M::mainBG, &M::bike}},
        Navigation{{"MainPlay"},
                   "HeroPlay",
                   {&M::BikeSelectionPanel, &M::BikeBG},
                   {&M::HeroSelectionPanel, &M::HeroEnv, &M::LevelSelectionPanel, &M::bike}},
        Navigation{{"MainPlay", "HeroPlay"},
                   "BikePlay",
                   {&M::LevelSelectionPanel},
                   {&M::BikeSelectionPanel, &M::BikeBG, &M::bike}},
        Navigation{{"MainPlay"},
                   "BackFromHero",
                   {&M::MainPanel, &M::mainBG, &M::bike},
                   {&M::HeroSelectionPanel, &M::HeroEnv}},
        Navigation{{"MainPlay", "HeroPlay"},
                   "BackFromBike",
                   {&M::HeroSelectionPanel, &M::HeroEnv},
                   {&M::BikeSelectionPanel, &M::BikeBG, &M::MainPanel}},
        Navigation{{"MainPlay", "HeroPlay", "BikePlay"},
                   "BackFromLevels",
                   {&M::BikeSelectionPanel, &M::BikeBG},
                   {&M::LevelSelectionPanel}},
        Navigation{{"MainPlay", "HeroPlay", "BikePlay"},
                   "BackFromLevel",
                   {&M::BikeSelectionPanel, &M::BikeBG},
                   {&M::LevelSelectionPanel, &M::HeroSelectionPanel, &M::MainPanel}},
        Navigation{{}, "Settings", {&M::SettingsPanel}, {&M::ButtonsPanel}},
        Navigation{{"Settings"}, "BackFromSettings", {&M::ButtonsPanel}, {&M::SettingsPanel}},
        Navigation{{}, "RateUs", {&M::ratePanel}, {}},
        Navigation{{},
                   "mainplay",
                   {&M::MainPanel, &M::mainBG, &M::bike},
                   {&M::HeroSelectionPanel, &M::HeroEnv}}));

TEST(MainMenuTest, TheStoreAndPrivacyButtonsOpenTheConfiguredAddresses) {
    MenuRun run;
    run.startMenu();
    run.press("MoreGames");
    run.press("Privacy");
    // The device records the addresses in the order they were opened, so this checks which button
    // leads where as well as that each opens one.
    EXPECT_EQ(run.device.opened(), (std::vector<std::string>{korvane::MenuLinks::developerPage,
                                                             korvane::MenuLinks::privacyPage}));
}

TEST(MainMenuTest, SoundSwitchedTwiceIsAsItWas) {
    MenuRun run;
    // Stored before the start, so the menu has to take up a saved choice: gain 0 and the off
    // picture before any press.
    run.game->store().setText("Sound", "Off");
    run.startMenu();
    EXPECT_FALSE(run.menu().Sound);
    EXPECT_FLOAT_EQ(kv::audio().gain(), 0);
    EXPECT_EQ(run.menu().SoundImage->picture, run.menu().SoundOff);
    // Each press has to change the stored text and the audio gain together; the text is what the
    // next start reads.
    run.press("Sound");
    EXPECT_EQ(run.game->store().getText("Sound"), "On");
    EXPECT_FLOAT_EQ(kv::audio().gain(), 1);
    EXPECT_EQ(run.menu().SoundImage->picture, run.menu().SoundOn);
    run.press("Sound");
    EXPECT_EQ(run.game->store().getText("Sound"), "Off");
    EXPECT_FLOAT_EQ(kv::audio().gain(), 0);
}

TEST(MainMenuTest, HomeCoversTheMenuWithTheLoadingPanelAndOneInterstitial) {
    MenuRun run;
    run.startMenu();
    // The network loads on its own thread, at once but not within the frame.
    ASSERT_TRUE(run.eventually([&] { return run.interstitialLoaded(); }));
    // The advert is awaited first because the return sequence shows it as soon as the menu starts,
    // and the check below follows without further waiting.
    run.returnFromLevel("Home");
    MainMenu& menu = run.menu();
    EXPECT_TRUE(MainMenu::menuClicked);
    EXPECT_TRUE(run.shown(menu.MainPanel));
    EXPECT_TRUE(run.shown(menu.LoadingPanel));
    EXPECT_FALSE(run.shown(menu.City));
    EXPECT_TRUE(run.interstitialOnScreen());
    run.closeInterstitial();
    // Waits for the next advert to be ready. Otherwise the later checks that none is on screen
    // could pass just because there was nothing to show.
    ASSERT_TRUE(adverts::AdvertRun::eventually([&] { return run.interstitialLoaded(); }));
    run.game->seconds(4.8f);  // the menu started 2 frames ago
    EXPECT_TRUE(run.shown(menu.LoadingPanel));
    EXPECT_FALSE(run.interstitialOnScreen())
        << "the panel is shown again each frame, the advert once";
    // The 4.8 and 1.2 seconds make 6, and the two frames already run carry the total just past the
    // end of the bar.
    run.game->seconds(1.2f);
    EXPECT_FALSE(run.shown(menu.LoadingPanel)) << "the bar ends the sequence at 6 seconds";
    EXPECT_TRUE(run.shown(menu.City));
    EXPECT_LT(menu.Timer, 1);
    EXPECT_FALSE(run.interstitialOnScreen());
}

TEST(MainMenuTest, NextOpensTheLevelSelectionAtOnceWithoutAnAdvert) {
    MenuRun run;
    run.startMenu();
    run.returnFromLevel("Next");
    MainMenu& menu = run.menu();
    // This flag is what tells the two returns apart here: true after Home, false after Next.
    EXPECT_FALSE(MainMenu::menuClicked);
    EXPECT_TRUE(run.shown(menu.LevelSelectionPanel));
    EXPECT_FALSE(run.shown(menu.MainPanel));
    EXPECT_FALSE(run.shown(menu.LoadingPanel));
    EXPECT_FALSE(run.shown(menu.bike));
    // Lets a second pass so that an advert shown late would be caught as well.
    run.game->seconds(1);
    EXPECT_FALSE(run.interstitialOnScreen());
}

TEST(MainMenuTest, TheBackKeyAsksToQuitOnlyOnTheMainScreen) {
    MenuRun run;
    run.startMenu();
    // The harness runs no input system, so each frame's key changes are ended here.
    const auto back = [&] {
        // Press and release fall in separate frames, each closed by endFrame. Without the first
        // endFrame the press would still count as new in the second frame, and one tap could act
        // twice.
        kv::input().pressKey("Escape");
        run.game->frames(1);
        kv::input().endFrame();
        kv::input().releaseKey("Escape");
        run.game->frames(1);
        kv::input().endFrame();
    };
    run.press("MainPlay");
    back();
    EXPECT_FALSE(run.shown(run.menu().quitpanel)) << "in the rider shop";
    run.press("BackFromHero");
    // Shown by hand, so that the main screen is behind it and only the loading panel can be what
    // holds the prompt back.
    run.menu().LoadingPanel->setActive(true);
    back();
    EXPECT_FALSE(run.shown(run.menu().quitpanel)) << "while the loading panel is shown";
    run.menu().LoadingPanel->setActive(false);
    run.press("RateUs");
    back();
    EXPECT_FALSE(run.shown(run.menu().quitpanel)) << "while the rate prompt is open";
    // With the prompt closed nothing covers the main screen, so the same key now has to ask.
    run.menu().closeRateBtnClicked();
    back();
    EXPECT_TRUE(run.shown(run.menu().quitpanel));
    run.menu().no();
    EXPECT_FALSE(run.shown(run.menu().quitpanel));
    // The on-screen quit button opens the same panel as the back key.
    run.menu().QUITbTN();
    EXPECT_TRUE(run.shown(run.menu().quitpanel));
    run.menu().yes();
    // The test's device only notes the request, so the test program itself goes on running.
    EXPECT_TRUE(run.device.quitRequested());
}

}  // namespace
}  // namespace menu_test
