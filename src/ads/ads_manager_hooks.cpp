// The ad manager's calls into the level flow (the rider body trigger, its
// respawn and its failure), which arrives with the level work. Until then each
// hook only notes in the debug log what it stands for.
#include "ads/ads_manager.h"
#include "platform/core/log.h"

// Show_Video_Admob: BodyTrigger.instance.adBool = false, so the attempt asks for
// no second level-end advert.
void Ads_Manager::disarmLevelEndAdvert() {
    kv::log(kv::LogLevel::debug, "Ads_Manager: the level-end advert of this attempt is taken");
}

// A granted continue: BodyTrigger.instance.respawn().
void Ads_Manager::respawnRider() {
    kv::log(kv::LogLevel::debug, "Ads_Manager: the continue puts the rider back");
}

// No rewarded video could be shown: BodyTrigger.instance.LateFa().
void Ads_Manager::failLevel() {
    kv::log(kv::LogLevel::debug, "Ads_Manager: no continue, the level fails");
}
