/*
 * Runs the main menu by switching its panels and backdrops on and off. setUp restores the saved
 * sound, marks the drawn quality and clears the last attempt's state; after that OnButtonPress
 * moves between screens by button name, while tick handles the return from a level and the back
 * key. Static flags here and in GUIController carry over from the level scene and decide how the
 * menu opens. The shops, the level selection and the loading bar reach the panels through
 * instance.
 */
#include "menu/main_menu.h"

#include "ads/ads_manager.h"
#include "hud/gui_controller.h"
#include "menu/menu_links.h"
#include "platform/audio/audio.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/input/input.h"
#include "platform/render/render_scene.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/store/store.h"
#include "state/quality_choice.h"
#include "state/saved_keys.h"

// Set in onCreate and used elsewhere without a null test, so it must be in place before the shops
// show their stage or the loading bar starts.
kv::Ref<MainMenu> MainMenu::instance;
bool MainMenu::menuClicked = false;
// Being static, it stays true when the menu scene loads again, which limits the analytics event in
// setUp to one per run.
bool MainMenu::isGameStart = false;
// The game has thirty levels from the start: a level entered before any menu start
// (the level scene started on its own) must still know its last level.
int MainMenu::totalLevels = 30;

KV_TYPE(MainMenu) {
    t.staticField("instance", &MainMenu::instance);
    t.staticField("menuClicked", &MainMenu::menuClicked);
    t.staticField("isGameStart", &MainMenu::isGameStart);
    t.staticField("totalLevels", &MainMenu::totalLevels);

    t.field("MainPanel", &MainMenu::MainPanel);
    t.field("SettingsPanel", &MainMenu::SettingsPanel);
    t.field("ButtonsPanel", &MainMenu::ButtonsPanel);
    t.field("HeroSelectionPanel", &MainMenu::HeroSelectionPanel);
    t.field("BikeSelectionPanel", &MainMenu::BikeSelectionPanel);
    t.field("LevelSelectionPanel", &MainMenu::LevelSelectionPanel);
    t.field("LoadingPanel", &MainMenu::LoadingPanel);
    t.field("quitpanel", &MainMenu::quitpanel);
    t.field("HeroEnv", &MainMenu::HeroEnv);
    t.field("BikeBG", &MainMenu::BikeBG);
    t.field("levelSelectBG", &MainMenu::levelSelectBG);
    t.field("City", &MainMenu::City);
    t.field("mainBG", &MainMenu::mainBG);
    t.field("LowQuality", &MainMenu::LowQuality);
    t.field("MediumQuality", &MainMenu::MediumQuality);
    t.field("HighQuality", &MainMenu::HighQuality);
    t.field("Sound", &MainMenu::Sound);
    t.field("SoundImage", &MainMenu::SoundImage);
    t.field("SoundOn", &MainMenu::SoundOn);
    t.field("SoundOff", &MainMenu::SoundOff);
    t.field("AmountText", &MainMenu::AmountText);
    t.field("AmountText1", &MainMenu::AmountText1);
    t.field("Timer", &MainMenu::Timer);
    t.field("adBool", &MainMenu::adBool);
    t.field("bike", &MainMenu::bike);
    t.field("ratePanel", &MainMenu::ratePanel);
    t.field("rateBtn", &MainMenu::rateBtn);
    t.field("thankuBtn", &MainMenu::thankuBtn);
    t.field("rateWarning", &MainMenu::rateWarning);
    t.field("dummyBtn", &MainMenu::dummyBtn);
    t.field("disableRateBtn", &MainMenu::disableRateBtn);
    t.field("rateImg", &MainMenu::rateImg);
    t.field("closeBtn", &MainMenu::closeBtn);
    t.field("starBtns", &MainMenu::starBtns);

    t.op("OnButtonPress", &MainMenu::OnButtonPress);
    t.op("QUITbTN", &MainMenu::QUITbTN);
    t.op("yes", &MainMenu::yes);
    t.op("no", &MainMenu::no);
    t.op("levelAd", &MainMenu::levelAd);
    t.op("starClicked", &MainMenu::starClicked);
    t.op("rateLink", &MainMenu::rateLink);
    t.op("thankuBtnClicked", &MainMenu::thankuBtnClicked);
    t.op("closeRateBtnClicked", &MainMenu::closeRateBtnClicked);
    t.op("closeRatePanel", &MainMenu::closeRatePanel);
}

void MainMenu::onCreate() {
    instance = this;
}

void MainMenu::setUp() {
    if (Ads_Manager::Instance) Ads_Manager::Instance->ShowSmallAdmobBanner();
    // Timer and adBool are armed on each menu start, but tick uses them only when menuClicked is
    // set.
    Timer = 6;
    adBool = true;
    totalLevels = 30;
    kv::time().timeScale = 1;  // a level left while paused does not leave the menu paused
    // Any saved text but "Off" counts as on, a missing key included. This call also sets Sound,
    // which the next line reads, so the two must stay in this order.
    showSound(kv::store().getText(korvane::keys::sound) != "Off");
    if (Sound) kv::store().setText(korvane::keys::sound, "On");  // an absent key becomes "On"
    showQuality();
    // The next level starts as a fresh attempt.
    kv::store().deleteKey(korvane::keys::crashed);
    kv::store().setInt(korvane::keys::respawn, 0);
    if (kv::store().getInt(korvane::keys::rate1) == 1) disableRateBtn->setActive(true);
    MenuSequence();
    // Runs after MenuSequence and does not depend on it: the bike is hidden whichever panel the
    // menu opens on.
    if (GUIController::homebtn) bike->setActive(false);
    if (!isGameStart) {  // the first menu opening of this run
        kv::analytics().customEvent("Version_11");
        isGameStart = true;
    }
}

// Entered with the level's "Next": straight to the level selection.
void MainMenu::MenuSequence() {
    // Without the flag the panels stay as the scene has them.
    if (!GUIController::levelSelect) return;
    MainPanel->setActive(false);
    LoadingPanel->setActive(false);
    LevelSelectionPanel->setActive(true);
}

void MainMenu::tick() {
    // Back from a level with "Home": the loading panel is held for the first five seconds and
    // the loading bar hides it at six; one interstitial is asked for in the first frame.
    if (Timer >= 1 && menuClicked) {
        // menuClicked is not cleared here; the hold ends because Timer falls below 1 and stays
        // there until the next setUp. Until then the panel is switched on again each frame, so
        // hiding it from elsewhere would not last.
        Timer -= kv::time().delta;
        LoadingPanel->setActive(true);
        // adBool limits the request to the first frame of the hold; without it an interstitial
        // would be asked for on every frame.
        if (adBool) {
            levelAd();
            adBool = false;
        }
    }
    // Not over the rate prompt either: the confirmation would open beneath its card.
    if (kv::input().backPressed() && MainPanel->activeInHierarchy() &&
        !LoadingPanel->activeInHierarchy() && !ratePanel->activeInHierarchy())
        quitpanel->setActive(true);
}

// The way forward is "MainPlay" to the riders, "HeroPlay" to the bikes and "BikePlay" to the
// levels. Each branch switches only the objects it names, so a new screen must be hidden in every
// branch that can leave it. A name that matches no branch does nothing.
void MainMenu::OnButtonPress(std::string Button) {
    if (Button == "MainPlay") {
        MainPanel->setActive(false);
        mainBG->setActive(false);
        bike->setActive(false);
        HeroEnv->setActive(true);
        HeroSelectionPanel->setActive(true);
    } else if (Button == "HeroPlay") {
        HeroSelectionPanel->setActive(false);
        HeroEnv->setActive(false);
        BikeBG->setActive(true);
        BikeSelectionPanel->setActive(true);
        // Level selection is hidden here too, so this step gives the bike shop alone even if that
        // panel was open.
        LevelSelectionPanel->setActive(false);
        bike->setActive(false);
    } else if (Button == "BikePlay") {
        BikeSelectionPanel->setActive(false);
        BikeBG->setActive(false);
        LevelSelectionPanel->setActive(true);
        bike->setActive(false);
    } else if (Button == "BackFromHero") {
        HeroSelectionPanel->setActive(false);
        HeroEnv->setActive(false);
        MainPanel->setActive(true);
        mainBG->setActive(true);
        // Of all the branches only this one shows the bike again, as it is the one that leads back
        // to the main panel.
        bike->setActive(true);
    } else if (Button == "BackFromBike") {
        HeroSelectionPanel->setActive(true);
        HeroEnv->setActive(true);
        BikeSelectionPanel->setActive(false);
        BikeBG->setActive(false);
        MainPanel->setActive(false);
    } else if (Button == "BackFromLevels") {
        // "BackFromLevels" and "BackFromLevel" both end at the bike shop; the second also hides
        // the rider and main panels.
        LevelSelectionPanel->setActive(false);
        BikeBG->setActive(true);
        BikeSelectionPanel->setActive(true);
    } else if (Button == "BackFromLevel") {
        BikeSelectionPanel->setActive(true);
        HeroSelectionPanel->setActive(false);
        BikeBG->setActive(true);
        LevelSelectionPanel->setActive(false);
        MainPanel->setActive(false);
    } else if (Button == "Settings") {
        // Settings take the place of the buttons only; MainPanel is not touched.
        SettingsPanel->setActive(true);
        ButtonsPanel->setActive(false);
    } else if (Button == "BackFromSettings") {
        ButtonsPanel->setActive(true);
        SettingsPanel->setActive(false);
    } else if (Button == "Sound") {
        toggleSound();
    } else if (Button == "RateUs") {
        openRatePanel();
    } else if (Button == "MoreGames") {
        kv::device().openAddress(korvane::MenuLinks::developerPage);
    } else if (Button == "Privacy") {
        kv::device().openAddress(korvane::MenuLinks::privacyPage);
    } else if (Button == "LowQuality" || Button == "MediumQuality" || Button == "HighQuality") {
        // The outer test lets just three names in, so the last case of the inner choice can only
        // be "HighQuality".
        korvane::chooseQuality(kv::store(), Button == "LowQuality"      ? kv::RenderQuality::low
                                            : Button == "MediumQuality" ? kv::RenderQuality::medium
                                                                        : kv::RenderQuality::high);
        // Moves the mark by asking the renderer again, so it shows the level in use and not merely
        // the button pressed.
        showQuality();
    }
}

// The level drawn now: the saved choice, or the renderer's own until the player chooses.
void MainMenu::showQuality() {
    const kv::RenderQuality drawn = kv::RenderScene::current().quality();
    const std::pair<kv::GameObject*, kv::RenderQuality> buttons[] = {
        {LowQuality.get(), kv::RenderQuality::low},
        {MediumQuality.get(), kv::RenderQuality::medium},
        {HighQuality.get(), kv::RenderQuality::high}};
    // Every mark is set, on or off, so the old one goes out as the new one lights. A button that
    // is unset or has no "Selected" child is skipped.
    for (const auto& [button, quality] : buttons)
        if (kv::GameObject* mark = button ? button->findChild("Selected") : nullptr)
            mark->setActive(quality == drawn);
}

// The saved key is shared with the levels, so the choice holds everywhere and across runs.
void MainMenu::toggleSound() {
    // showSound changes Sound first, so the line after it saves the new state: from on, the game
    // is muted and "Off" is stored, which the next setUp reads back as muted.
    showSound(!Sound);
    kv::store().setText(korvane::keys::sound, Sound ? "On" : "Off");
}

// Keeps the flag, the mute and the button's picture in step. It saves nothing; the callers write
// the key.
void MainMenu::showSound(bool on) {
    Sound = on;
    kv::audio().setMuted(!on);
    SoundImage->picture = on ? SoundOn : SoundOff;
}

// Opens the same confirmation as the back key, but without the panel tests made in tick. From
// there yes quits the app and no only hides the panel.
void MainMenu::QUITbTN() {
    quitpanel->setActive(true);
}

void MainMenu::yes() {
    kv::device().quit();
}

void MainMenu::no() {
    quitpanel->setActive(false);
}

// Called by tick on the return from a level and by the level selection while a chosen level loads.
// With no ads manager it does nothing and loading goes on.
void MainMenu::levelAd() {
    if (Ads_Manager::Instance) Ads_Manager::Instance->ShowInterstitial();
}
