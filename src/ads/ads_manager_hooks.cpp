// The ad manager's calls into the level flow: the rider body trigger, its
// respawn and its failure.
#include "ads/ads_manager.h"
#include "level/body_trigger.h"

// Show_Video_Admob: the attempt asks for no second level-end advert.
void Ads_Manager::disarmLevelEndAdvert() {
    if (BodyTrigger::instance) BodyTrigger::instance->adBool = false;
}

// A granted continue.
void Ads_Manager::respawnRider() {
    BodyTrigger::instance->respawn();
}

// No rewarded video could be shown.
void Ads_Manager::failLevel() {
    BodyTrigger::instance->LateFa();
}
