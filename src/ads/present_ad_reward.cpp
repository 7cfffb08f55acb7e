#include "ads/present_ad_reward.h"

#include "hud/gui_controller.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"
#include "platform/services/device.h"

KV_TYPE(PresentAdReward) {
    t.field("coolDown", &PresentAdReward::coolDown);
    t.field("zoneId", &PresentAdReward::zoneId);
    t.field("button", &PresentAdReward::button);
    t.field("remainingCooldown", &PresentAdReward::remainingCooldown);
    t.op("OpenReward", &PresentAdReward::OpenReward);
}

void PresentAdReward::setUp() {
    button = gameObject().getComponent<kv::ui::Button>();
    button->addClickListener({&gameObject(), "PresentAdReward", "OpenReward", {}});
}

// Offline, no video can come: the notice replaces the offer, and time stands
// still (the offer's countdown with it) until something sets it going again.
void PresentAdReward::OpenReward() {
    if (kv::device().isOnline()) return;
    kv::log(kv::LogLevel::info, "Error. Check internet connection!");
    GUIController::instance->VideoNotAvailable->setActive(true);
    GUIController::instance->RewardVideoPanel->setActive(false);
    kv::time().timeScale = 0;
}
