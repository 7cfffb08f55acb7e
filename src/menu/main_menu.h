// The menu scene's controller: owns the panels and their backdrops, routes every
// navigation button through one dispatcher keyed by an id text (OnButtonPress),
// keeps the sound setting, asks for the quit confirmation on the back key, shows
// the menu banner, and, when the player comes back from a level with "Home",
// covers the menu with the loading panel for its first seconds while one
// interstitial is shown. The rate-us prompt is in main_menu_rate.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/render/render_quality.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/reflection.h"
#include "platform/ui/widgets.h"

class MainMenu : public kv::Behaviour {
  public:
    // ---- class-wide flags ----
    static kv::Ref<MainMenu> instance;  // the controller of the current menu scene
    // The menu is entered from a level: run the return sequence. Set by every
    // level start and by "Home", cleared by "Next".
    static bool menuClicked;
    // The menu has started at least once in this run of the app.
    static bool isGameStart;
    // The number of levels, 30 (the menu sets it again at each start).
    static int totalLevels;

    // ---- panels and backdrops ----
    kv::Ref<kv::GameObject> MainPanel;
    kv::Ref<kv::GameObject> SettingsPanel;  // replaces ButtonsPanel on the main panel
    kv::Ref<kv::GameObject> ButtonsPanel;
    kv::Ref<kv::GameObject> HeroSelectionPanel;
    kv::Ref<kv::GameObject> BikeSelectionPanel;
    kv::Ref<kv::GameObject> LevelSelectionPanel;
    kv::Ref<kv::GameObject> LoadingPanel;
    kv::Ref<kv::GameObject> quitpanel;
    kv::Ref<kv::GameObject> HeroEnv;  // behind the rider shop
    kv::Ref<kv::GameObject> BikeBG;   // behind the bike shop
    kv::Ref<kv::GameObject> levelSelectBG;
    kv::Ref<kv::GameObject> City;    // the scenery, hidden while the loading bar runs
    kv::Ref<kv::GameObject> mainBG;  // behind the main panel
    // The settings' render quality buttons; the chosen one's "Selected" child is shown.
    kv::Ref<kv::GameObject> LowQuality, MediumQuality, HighQuality;

    // ---- sound ----
    bool Sound = true;
    kv::Ref<kv::ui::Image> SoundImage;
    kv::TextureAsset SoundOn, SoundOff;

    // ---- coins (written by the wallet) ----
    kv::Ref<kv::ui::TextLabel> AmountText, AmountText1;

    // ---- return sequence ----
    float Timer = 6;     // seconds the loading panel is held after a return, from 6 down to 1
    bool adBool = true;  // the return sequence's interstitial is still to be asked for
    kv::Ref<kv::GameObject> bike;  // the showcase bike on the main panel

    // ---- rate-us prompt ----
    kv::Ref<kv::GameObject> ratePanel, rateBtn, thankuBtn, rateWarning, dummyBtn, disableRateBtn,
        rateImg, closeBtn;
    std::vector<kv::Ref<kv::GameObject>> starBtns;  // star 1 first

    // ---- entry points ----
    void onCreate() override;
    void setUp() override;
    void tick() override;

    // ---- operations bound in the scene ----
    // "MainPlay", "HeroPlay", "BikePlay", "BackFromHero", "BackFromBike", "BackFromLevels",
    // "BackFromLevel", "Settings", "BackFromSettings", "Sound", "RateUs", "MoreGames",
    // "Privacy", "LowQuality", "MediumQuality", "HighQuality". Ids are compared exactly;
    // others do nothing.
    void OnButtonPress(std::string Button);
    void QUITbTN();
    void yes();
    void no();
    void levelAd();  // one interstitial from the ad manager
    void starClicked(int starNumber);
    void rateLink();
    void thankuBtnClicked();
    void closeRateBtnClicked();
    void closeRatePanel();  // also a delayed call by name

  private:
    void MenuSequence();
    void openRatePanel();
    void toggleSound();
    void showSound(bool on);
    void showQuality();
    void showStarsUnlit();
};
