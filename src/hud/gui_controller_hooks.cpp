// The in-level controller's calls into services that come with the advert,
// analytics and continue-offer work. Until those services exist in the level,
// each hook has nothing to call and does nothing.
#include "hud/gui_controller.h"

// "Pause": the ad manager's pause advert (a video, else an interstitial).
void GUIController::showPauseAdvert() {}

// "Reward": stops the running countdown of the rider body trigger's continue offer.
void GUIController::stopContinueCountdown() {}

// "Reward": asks the video service for the rewarded video of the continue.
void GUIController::rewardAd() {}

// "Reward": the analytics custom event "LevelRespawn" with "Level" = `level`.
void GUIController::sendLevelRespawnEvent(int /*level*/) {}
