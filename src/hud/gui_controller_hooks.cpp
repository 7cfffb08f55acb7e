// The in-level controller's calls into the advert and analytics services, the
// continue offer (its rewarded video and the fallback without one), the hiding
// of the driving buttons after a crash and the level-end adverts.
#include "ads/ads_manager.h"
#include "hud/gui_controller.h"
#include "hud/lives_display.h"
#include "level/body_trigger.h"
#include "level/checkpoint.h"
#include "platform/core/current.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/services/video_ads.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

// "Pause": the ad manager's pause advert (a video, else an interstitial).
void GUIController::showPauseAdvert() {
    if (Ads_Manager::Instance) Ads_Manager::Instance->Show_Video_Admob_Pause();
}

// "Reward": stops the running countdown of the rider body trigger's continue offer.
void GUIController::stopContinueCountdown() {
    if (BodyTrigger::instance && BodyTrigger::instance->respawnRoutine)
        BodyTrigger::instance->respawnRoutine.stop();
}

// "Reward": the rewarded video of the continue; without one the level fails shortly.
void GUIController::rewardAd() {
    const bool online = kv::device().isOnline();
    if (online && kv::videoAds().isReady(Ads_Manager::rewardedPlacement)) {
        kv::videoAds().show(Ads_Manager::rewardedPlacement,
                            [self = kv::Ref<GUIController>(this)](kv::ShowResult result) {
                                if (self) self->HandleVideoResult(result);
                            });
        RewardVideoPanel->setActive(false);
        return;
    }
    VideoNotAvailable->setActive(true);
    invoke("showRespawnWarning", noVideoFailSeconds);
}

// A skipped video still grants the continue; only a finished one shows the extra
// life. A failed one leaves the rider down with the offer closed.
void GUIController::HandleVideoResult(kv::ShowResult result) {
    if (result == kv::ShowResult::failed) return;
    BodyTrigger::instance->respawn();
    if (result == kv::ShowResult::finished) korvane::hud::showContinueGranted(*this);
}

void GUIController::showRespawnWarning() {
    BodyTrigger::instance->LateFa();
    kv::store().deleteKey(korvane::keys::crashed);
    RewardVideoPanel->setActive(false);
}

// Without a checkpoint passed the level is reloaded and the current bike stays
// until then, so a bound control never leaves the level without a bike.
void GUIController::CheckReload() {
    Checkpoint::replaceBike();
}

void GUIController::btnss() {
    controlBtn->setActive(false);
    invoke("btnsActive", hiddenButtonsSeconds);
}

void GUIController::btnsActive() {
    controlBtn->setActive(true);
}

void GUIController::winAds() {
    Ads_Manager::Instance->Show_Video_Admob();
}

void GUIController::failAds() {
    Ads_Manager::Instance->Show_Video_Admob();
}

// "Reward": the player accepted the continue offer.
void GUIController::sendLevelRespawnEvent(int level) {
    kv::analytics().customEvent("LevelRespawn", {{"Level", level}});
}
