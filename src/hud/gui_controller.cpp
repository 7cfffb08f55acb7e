/*
 * Runs the in-level interface from the start of the scene to the way back to the menu. setUp
 * brings the class-wide flags, the clock, the lives and the sound into a known state, and tick
 * then spends the opening seconds on the rear-wheel push. After that the bound buttons drive the
 * work: OnButtonPress picks a branch by its id, and the pointer methods write input flags on the
 * current bike controller. What has to reach the next scene goes through the store or the static
 * members. showRideTimes fills the texts of a won ride and leaves the medal lines to showMedal.
 */
#include "hud/gui_controller.h"

#include <fmt/format.h>

#include "bike/motorcycle_controller.h"
#include "hud/lives_display.h"
#include "hud/medal_look.h"
#include "menu/main_menu.h"
#include "platform/audio/audio.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "platform/ui/binding_call.h"
#include "state/level_medals.h"
#include "state/ride_times.h"
#include "state/saved_keys.h"

// Being static, these keep their values over a scene load, so a value left by one level is still
// there in the next until code resets it.
kv::Ref<GUIController> GUIController::instance;
bool GUIController::levelSelect = false;
bool GUIController::homebtn = false;
int GUIController::lifess = 0;
int GUIController::flipAmount = 0;

// The texts are lookup names: delayed calls pass "callMain", "btnsActive" and "showRespawnWarning"
// to invoke as plain text, so renaming such a method means changing its entry here and the call
// together.
KV_TYPE(GUIController) {
    t.staticField("instance", &GUIController::instance);
    t.staticField("levelSelect", &GUIController::levelSelect);
    t.staticField("homebtn", &GUIController::homebtn);
    t.staticField("lifess", &GUIController::lifess);
    t.staticField("flipAmount", &GUIController::flipAmount);

    t.field("dashBoard_Panel", &GUIController::dashBoard_Panel);
    t.field("dummyPanel", &GUIController::dummyPanel);
    t.field("DashboardPanel", &GUIController::DashboardPanel);
    t.field("LevelCompletePanel", &GUIController::LevelCompletePanel);
    t.field("LevelFailPanel", &GUIController::LevelFailPanel);
    t.field("PausePanel", &GUIController::PausePanel);
    t.field("SettingsPanel", &GUIController::SettingsPanel);
    t.field("panel", &GUIController::panel);
    t.field("RewardVideoPanel", &GUIController::RewardVideoPanel);
    t.field("VideoNotAvailable", &GUIController::VideoNotAvailable);
    t.field("rewardTimer", &GUIController::rewardTimer);
    t.field("WinAmount", &GUIController::WinAmount);
    t.field("RideTime", &GUIController::RideTime);
    t.field("BestTime", &GUIController::BestTime);
    t.field("MedalWon", &GUIController::MedalWon);
    t.field("NextMedal", &GUIController::NextMedal);
    t.field("SoundImage", &GUIController::SoundImage);
    t.field("SoundOn", &GUIController::SoundOn);
    t.field("SoundOff", &GUIController::SoundOff);
    t.field("winSound", &GUIController::winSound);
    t.field("lifecount", &GUIController::lifecount);
    t.field("img1", &GUIController::img1);
    t.field("img2", &GUIController::img2);
    t.field("img3", &GUIController::img3);
    t.field("lifeminus1", &GUIController::lifeminus1);
    t.field("lifeminus2", &GUIController::lifeminus2);
    t.field("lifeminus3", &GUIController::lifeminus3);
    t.field("controlBtn", &GUIController::controlBtn);
    t.field("congratulationPanel", &GUIController::congratulationPanel);
    t.field("warningPanel", &GUIController::warningPanel);
    t.field("rateBtn", &GUIController::rateBtn);
    t.field("thankuBtn", &GUIController::thankuBtn);
    t.field("dummyBtn", &GUIController::dummyBtn);
    t.field("starBtns", &GUIController::starBtns);
    t.field("time", &GUIController::time);
    t.field("Bike1", &GUIController::Bike1);
    t.field("Sound", &GUIController::Sound);
    t.field("anim", &GUIController::anim);
    t.field("isFall", &GUIController::isFall);

    t.op("OnButtonPress", &GUIController::OnButtonPress);
    t.op("showCongratsPanel", &GUIController::showCongratsPanel);
    t.op("OnPointerDown", &GUIController::OnPointerDown);
    t.op("OnPointerUp", &GUIController::OnPointerUp);
    t.op("OnPointerDownBrake", &GUIController::OnPointerDownBrake);
    t.op("OnPointerUpBrake", &GUIController::OnPointerUpBrake);
    t.op("OnPointerDownLEFT", &GUIController::OnPointerDownLEFT);
    t.op("OnPointerUpLEft", &GUIController::OnPointerUpLEft);
    t.op("OnPointerDownRight", &GUIController::OnPointerDownRight);
    t.op("OnPointerUpRight", &GUIController::OnPointerUpRight);
    t.op("rewardAd", &GUIController::rewardAd);
    t.op("showRespawnWarning", &GUIController::showRespawnWarning);
    t.op("CheckReload", &GUIController::CheckReload);
    t.op("btnss", &GUIController::btnss);
    t.op("btnsActive", &GUIController::btnsActive);
    t.op("winAds", &GUIController::winAds);
    t.op("failAds", &GUIController::failAds);
    t.op("starClicked", &GUIController::starClicked);
    t.op("rateGame", &GUIController::rateGame);
    t.op("thankuClicked", &GUIController::thankuClicked);
    t.op("callMain", &GUIController::callMain);
    t.op("gamelinkimg", &GUIController::gamelinkimg);
    t.op("crossbtn", &GUIController::crossbtn);
    t.op("frthbtn", &GUIController::frthbtn);
}

void GUIController::onCreate() {
    // The newest controller takes over the shared reference, so code that goes through it, such as
    // RestartKeys, reaches the level now loaded.
    instance = this;
    kv::time().targetFrameRate = frameRate;
}

void GUIController::setUp() {
    // The lives come from the saved count, so they hold after a restart of the app
    // too, and a damaged count still shows 0 to 3. After a reload within an attempt the
    // icons show the lives left; a fresh attempt keeps the scene's three.
    const int crashes = kv::store().getInt(korvane::keys::crashed);
    korvane::hud::showLivesAtStart(*this, crashes);
    // A saved count of 1 or 2 means a reload within the same attempt, so the coins earned by flips
    // are kept; at 0 they start over.
    if (crashes <= 0) flipAmount = 0;  // a fresh attempt
    homebtn = false;
    anim = true;
    isFall = false;
    // "Restart" and "Home" load a scene without undoing the 0.0005 of "Pause" or the 0 of
    // "Settings", so the level start itself puts the clock back to full speed.
    kv::time().timeScale = 1;
    kv::time().targetFrameRate = frameRate;
    // With homebtn above and menuClicked below, this takes back the three flags "Next" sets, so a
    // later "Home" does not carry them into the menu.
    levelSelect = false;
    MainMenu::menuClicked = true;
    // Any text other than exactly "Off" counts as on. showSound also sets the Sound field, which
    // the next line reads, so the order matters.
    showSound(kv::store().getText(korvane::keys::sound) != "Off");
    if (Sound) kv::store().setText(korvane::keys::sound, "On");  // an absent key becomes "On"
    Bike1 = kv::world().findWithTag("Motor");
}

void GUIController::tick() {
    if (anim) runStartOfLevelSequence();
}

// A push that starts the bike moving: the rear wheel is driven for the first
// seconds of the level (4 with the default 5), then briefly locked.
void GUIController::runStartOfLevelSequence() {
    const float dt = kv::time().delta;
    // The countdown runs even while there is no bike controller; anim then stays true, so the
    // release at the end still happens once one appears.
    time -= dt;
    if (!Motorcycle_Controller::instance) return;
    kv::RigidBody& wheel = *Motorcycle_Controller::instance->rearWheel;
    // The factor dt keeps the total push independent of the frame rate: at 60 frames a second each
    // step is about -0.33, which adds up to -20 per second of game time.
    wheel.addTorque({0, 0, -20 * dt}, kv::ForceMode::impulse);
    // Starting from 5, the wheel turns freely for 3 seconds, is locked while the time runs from 2
    // to 1, and is then released. One long frame can pass both limits, and since the unlock comes
    // second the wheel still ends up free.
    if (time <= 2) wheel.setRotationLocked(true);
    if (time <= 1) {
        wheel.setRotationLocked(false);
        Motorcycle_Controller::isControllable = true;
        anim = false;
    }
}

void GUIController::OnButtonPress(std::string Button) {
    if (Button == "Restart") {
        kv::world().loadScene(kv::world().activeSceneNumber());
        Motorcycle_Controller::score = 0;
        // With the count at 0 the reloaded level's setUp sees a fresh attempt: it keeps the
        // scene's three life icons and clears flipAmount.
        kv::store().setInt(korvane::keys::crashed, 0);
    } else if (Button == "Pause") {
        PausePanel->setActive(true);
        DashboardPanel->setActive(false);
        showPauseAdvert();
        // Nearly stopped but not zero: ten minutes of pause move game time on by 0.3 seconds.
        kv::time().timeScale = pauseTimeScale;
    } else if (Button == "Resume") {
        kv::time().timeScale = 1;
        DashboardPanel->setActive(true);
        PausePanel->setActive(false);
        // The same id leaves both the pause and the settings panel, so both are closed whichever
        // was open.
        SettingsPanel->setActive(false);
    } else if (Button == "Settings") {
        kv::time().timeScale = 0;
        SettingsPanel->setActive(true);
        DashboardPanel->setActive(false);
    } else if (Button == "Home") {
        // The cover also counts as an open panel for RestartKeys, which keeps the restart keys
        // quiet while the menu loads.
        dummyPanel->setActive(true);
        MainMenu::menuClicked = true;
        levelSelect = false;
        kv::world().loadScene("LevelSelection");
    } else if (Button == "No") {
        // A count left at 3 would make the next setUp draw the single life of a granted continue;
        // without the key the level starts with all three.
        kv::store().deleteKey(korvane::keys::crashed);
        LevelFailPanel->setActive(true);
        RewardVideoPanel->setActive(false);
        Motorcycle_Controller::score = 0;
    } else if (Button == "Reward") {
        // Stopped first, so the offer's countdown no longer runs during the video or the short
        // wait before the level fails. The event below is sent whether or not a video could be
        // shown, as rewardAd returns no result.
        stopContinueCountdown();
        rewardAd();
        sendLevelRespawnEvent(kv::store().getInt(korvane::keys::levelNumber));
    } else if (Button == "Sound") {
        toggleSound();
    } else if (Button == "Next") {
        // The last level has no next one, so the early return leaves the scene and the menu flags
        // as they are.
        if (kv::store().getInt(korvane::keys::levelNumber) == MainMenu::totalLevels) {
            showCongratsPanel();
            return;
        }
        dummyPanel->setActive(true);
        homebtn = true;
        levelSelect = true;
        MainMenu::menuClicked = false;
        kv::world().loadScene("LevelSelection");
    }
}

void GUIController::showRideTimes(int level) {
    const std::optional<double> ride = korvane::rideTimes().lastWinSeconds();
    const std::optional<double> best = korvane::rideTimes().bestSeconds(level);
    if (RideTime) RideTime->text = ride ? "Time " + korvane::rideTimeText(*ride) : "";
    if (BestTime) BestTime->text = best ? "Best " + korvane::rideTimeText(*best) : "";
    // Blanked before showMedal, which returns early for a level without medal times and skips the
    // next-medal line when nothing is left to beat; otherwise older text would stay visible.
    if (MedalWon) MedalWon->text = "";
    if (NextMedal) NextMedal->text = "";
    if (ride) showMedal(level, *ride);
}

// After gold there is nothing left to beat, and the line stays empty.
void GUIController::showMedal(int level, double rideSeconds) {
    const std::optional<korvane::MedalTimes> times = korvane::levelMedals().medalTimes(level);
    if (!times) return;
    const korvane::Medal won = korvane::medalFor(rideSeconds, *times);
    if (MedalWon) {
        MedalWon->text = korvane::medalName(won) + " MEDAL";
        MedalWon->color = korvane::medalColor(won);
    }
    const std::optional<korvane::Medal> next = korvane::nextMedal(won);
    // Empty when there is no next medal, so the test of toBeat below also guards the use of *next
    // in the format call.
    const std::optional<double> toBeat = next ? korvane::timeFor(*next, *times) : std::nullopt;
    if (NextMedal && toBeat)
        NextMedal->text =
            fmt::format("{} in {}", korvane::medalName(*next), korvane::rideTimeText(*toBeat));
}

void GUIController::showCongratsPanel() {
    congratulationPanel->setActive(true);
}

// The saved key is shared with the menu, so the choice holds everywhere and across runs.
void GUIController::toggleSound() {
    // showSound flips the field itself, so the line below already saves the new state.
    showSound(!Sound);
    kv::store().setText(korvane::keys::sound, Sound ? "On" : "Off");
}

// The one place that changes the flag, the mute and the button picture, which keeps the three in
// step.
void GUIController::showSound(bool on) {
    Sound = on;
    kv::audio().setMuted(!on);
    SoundImage->picture = on ? SoundOn : SoundOff;
}

// The eight pointer methods need a bike controller in the scene. A press sets its flag until the
// matching release clears it, so buttons held together act together.
void GUIController::OnPointerDown() {
    Motorcycle_Controller::instance->accelerate = true;
}
void GUIController::OnPointerUp() {
    Motorcycle_Controller::instance->accelerate = false;
}
void GUIController::OnPointerDownBrake() {
    Motorcycle_Controller::instance->brake = true;
}
void GUIController::OnPointerUpBrake() {
    Motorcycle_Controller::instance->brake = false;
}
void GUIController::OnPointerDownLEFT() {
    Motorcycle_Controller::instance->left = true;
}
void GUIController::OnPointerUpLEft() {
    Motorcycle_Controller::instance->left = false;
}
void GUIController::OnPointerDownRight() {
    Motorcycle_Controller::instance->right = true;
}
void GUIController::OnPointerUpRight() {
    Motorcycle_Controller::instance->right = false;
}

// A scene without driving buttons (a bike rig) has none held.
void GUIController::pressHeldDrivingButtonsAgain() {
    if (!controlBtn) return;
    // Running the button's own binding gives the new bike just what a fresh press would: a held
    // button bound to OnPointerDown sets accelerate on the current controller. Children that are
    // not buttons, or are not held, are passed over.
    for (const kv::GameObject* child : controlBtn->children())
        if (const kv::ui::Button* button = child->getComponent<kv::ui::Button>();
            button && button->pressed())
            kv::ui::callBinding(button->onPress, button->describe() + ".onPress");
}
