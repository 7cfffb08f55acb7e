/*
 * Fills in what the shared shop leaves open for riders: the saved keys it works on and the scenery
 * shown as its stage.
 */
#include "menu/hero_selection.h"

#include "menu/main_menu.h"
#include "platform/scene/reflection.h"
#include "state/saved_keys.h"

kv::Ref<HeroSelection> HeroSelection::instance;

KV_TYPE(HeroSelection) {
    using H = HeroSelection;
    t.staticField("instance", &H::instance);
    t.field("Hero", &H::Hero);
    t.field("body", &H::body);
    korvane::reflectShop(t);
    t.field("Bus1Cost", &H::Bus1Cost);
    t.field("Bus2Cost", &H::Bus2Cost);
    t.field("Bus3Cost", &H::Bus3Cost);
    t.field("Bus4Cost", &H::Bus4Cost);
}

void HeroSelection::onCreate() {
    instance = this;
}

korvane::Shop::Stock HeroSelection::stock() const {
    return {korvane::keys::purchasedHero, korvane::keys::selectedHero, korvane::keys::hero, 3};
}

// The scenery belongs to MainMenu, so its instance must be set before this runs.
void HeroSelection::showStage() {
    MainMenu::instance->HeroEnv->setActive(true);
}
