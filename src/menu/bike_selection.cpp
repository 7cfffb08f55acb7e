/*
 * Fills in what the shared shop leaves open for bikes: the saved keys it works on and the menu
 * objects shown as its stage.
 */
#include "menu/bike_selection.h"

#include "menu/main_menu.h"
#include "platform/scene/reflection.h"
#include "state/saved_keys.h"

kv::Ref<BikeSelection> BikeSelection::instance;

KV_TYPE(BikeSelection) {
    using B = BikeSelection;
    t.staticField("instance", &B::instance);
    t.field("Bike", &B::Bike);
    korvane::reflectShop(t);
    t.field("Bus1Cost", &B::Bus1Cost);
    t.field("Bus2Cost", &B::Bus2Cost);
    t.field("Bus3Cost", &B::Bus3Cost);
}

void BikeSelection::onCreate() {
    instance = this;
}

korvane::Shop::Stock BikeSelection::stock() const {
    return {korvane::keys::purchasedBike, korvane::keys::selectedBike, korvane::keys::bike, 2};
}

// The panel and its backdrop belong to MainMenu, so its instance must be set before this runs.
void BikeSelection::showStage() {
    MainMenu::instance->BikeBG->setActive(true);
    MainMenu::instance->BikeSelectionPanel->setActive(true);
}
