// The in-level interface: holds the level's panels, routes every panel button
// through one dispatcher keyed by an id text (OnButtonPress), runs the
// start-of-level push on the rear wheel, keeps the sound setting, and turns the
// on-screen driving buttons into the bike controller's input flags.
//
// Set-up and button dispatch: gui_controller.cpp. The hooks into the advert,
// analytics and continue-offer services: gui_controller_hooks.cpp. The rating
// prompt: gui_controller_rate.cpp. The panel of the maker's other games:
// gui_controller_promo.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/reflection.h"
#include "platform/services/video_ads.h"
#include "platform/ui/widgets.h"

class GUIController : public kv::Behaviour {
  public:
    // ---- class-wide flags ----
    static kv::Ref<GUIController> instance;  // the controller of the current level scene
    static bool levelSelect;                 // the menu opens directly on its level selection
    static bool homebtn;                     // the menu is entered through "Next"
    static int lifess;      // lives left after the last crash of the attempt: 2, 1, 0
    static int flipAmount;  // coins earned by flips in the current attempt

    // ---- scene references ----
    kv::Ref<kv::GameObject> dashBoard_Panel;  // the driving dashboard (lives and coins)
    kv::Ref<kv::GameObject> dummyPanel;       // a full-screen cover while the menu loads
    kv::Ref<kv::GameObject> DashboardPanel;   // pause button and driving buttons
    kv::Ref<kv::GameObject> LevelCompletePanel;
    kv::Ref<kv::GameObject> LevelFailPanel;
    kv::Ref<kv::GameObject> PausePanel;
    kv::Ref<kv::GameObject> SettingsPanel;
    kv::Ref<kv::GameObject> panel;              // the maker's other games, over the fail panel
    kv::Ref<kv::GameObject> RewardVideoPanel;   // the continue offer
    kv::Ref<kv::GameObject> VideoNotAvailable;  // notice: no video advert can be shown
    kv::Ref<kv::ui::Image> rewardTimer;         // the continue offer's countdown bar
    kv::Ref<kv::ui::TextLabel> WinAmount;       // coins won, on the complete panel
    // The won ride's time and the level's best, on the complete panel; a scene may leave them out.
    kv::Ref<kv::ui::TextLabel> RideTime, BestTime;
    // The medal this ride earned and the time to beat for the next, on the complete panel; a scene
    // may leave them out.
    kv::Ref<kv::ui::TextLabel> MedalWon, NextMedal;
    kv::Ref<kv::ui::Image> SoundImage;  // the sound button's picture
    kv::TextureAsset SoundOn, SoundOff;
    kv::Ref<kv::SoundSource> winSound;
    kv::Ref<kv::ui::TextLabel> lifecount;                        // remaining lives as a digit
    kv::Ref<kv::GameObject> img1, img2, img3;                    // icons of remaining lives
    kv::Ref<kv::GameObject> lifeminus1, lifeminus2, lifeminus3;  // icons of lost lives
    kv::Ref<kv::GameObject> controlBtn;                          // the group of driving buttons
    kv::Ref<kv::GameObject> congratulationPanel;
    // The rating prompt: the offline notice, its two answers, the stand-in whose
    // colour is an unlit star's, and the stars, star 1 first.
    kv::Ref<kv::GameObject> warningPanel, rateBtn, thankuBtn, dummyBtn;
    std::vector<kv::Ref<kv::GameObject>> starBtns;
    float time = 5;  // remaining time of the start-of-level sequence, seconds

    // ---- state ----
    kv::Ref<kv::GameObject> Bike1;  // the current bike-and-rider object
    bool Sound = true;
    bool anim = false;    // the start-of-level sequence is running
    bool isFall = false;  // the rider is down and not yet put back

    // ---- entry points ----
    void onCreate() override;
    void setUp() override;
    void tick() override;

    // ---- operations ----
    // The panel buttons: "Restart", "Pause", "Resume", "Settings", "Home", "No",
    // "Reward", "Sound", "Next". Ids are compared exactly; others do nothing.
    void OnButtonPress(std::string Button);
    void showCongratsPanel();
    // Fills the complete panel's times from the kept rides (state/ride_times.h), and the medal
    // the ride earned with the time to beat for the next (state/level_medals.h).
    void showRideTimes(int level);
    // Driving buttons: set and clear the bike controller's input flags.
    void OnPointerDown();
    void OnPointerUp();
    void OnPointerDownBrake();
    void OnPointerUpBrake();
    void OnPointerDownLEFT();
    void OnPointerUpLEft();
    void OnPointerDownRight();
    void OnPointerUpRight();
    // A new bike starts with its flags clear: the driving buttons held through the swap
    // press again for it, so a held throttle drives it from its first physics step.
    void pressHeldDrivingButtonsAgain();
    // ---- the continue offer and the level end (gui_controller_hooks.cpp) ----
    // Requests the rewarded video of the continue offer.
    void rewardAd();
    void HandleVideoResult(kv::ShowResult result);
    void showRespawnWarning();  // no video could be shown: the level fails
    void CheckReload();         // a new bike at the last checkpoint (for scene controls)
    void btnss();               // hides the driving buttons for 3.6 s; held ones press again
    void btnsActive();
    void winAds();  // the level-end advert
    void failAds();
    // ---- the rating prompt (gui_controller_rate.cpp); every answer returns to the menu ----
    void starClicked(int starNumber);
    void rateGame();       // four or five stars: the game's store page
    void thankuClicked();  // one to three stars
    void callMain();       // "Home", as a delayed call by name
    // ---- the maker's other games (gui_controller_promo.cpp) ----
    void gamelinkimg();  // the panel in place of the fail panel
    void crossbtn();     // closes it, the fail panel back
    void frthbtn();      // the maker's page on the app store

  private:
    static constexpr float pauseTimeScale = 0.0005f;
    static constexpr int frameRate = 60;
    static constexpr float hiddenButtonsSeconds = 3.6f;
    static constexpr float noVideoFailSeconds = 0.3f;
    static constexpr float afterRatingSeconds = 0.2f;
    static constexpr float afterThanksSeconds = 0.1f;
    static constexpr float afterOfflineNoticeSeconds = 1;

    void runStartOfLevelSequence();
    void showMedal(int level, double rideSeconds);
    void toggleSound();
    void showSound(bool on);

    // Hooks into services that arrive with the advert and analytics work.
    void showPauseAdvert();
    void stopContinueCountdown();
    void sendLevelRespawnEvent(int level);
};
