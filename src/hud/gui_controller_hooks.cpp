// The in-level controller's calls into the advert and analytics services and
// into the continue offer. The continue offer's countdown and rewarded video
// arrive with the level flow; until then those hooks have nothing to call.
#include "ads/ads_manager.h"
#include "hud/gui_controller.h"
#include "platform/core/current.h"
#include "platform/services/analytics.h"

// "Pause": the ad manager's pause advert (a video, else an interstitial).
void GUIController::showPauseAdvert() {
    if (Ads_Manager::Instance) Ads_Manager::Instance->Show_Video_Admob_Pause();
}

// "Reward": stops the running countdown of the rider body trigger's continue offer.
void GUIController::stopContinueCountdown() {}

// "Reward": asks the video service for the rewarded video of the continue.
void GUIController::rewardAd() {}

// "Reward": the player accepted the continue offer.
void GUIController::sendLevelRespawnEvent(int level) {
    kv::analytics().customEvent("LevelRespawn", {{"Level", level}});
}
