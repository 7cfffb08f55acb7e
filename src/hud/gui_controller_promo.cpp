// The panel of the maker's other games, which a failed level can open in place of
// its fail panel: one button opens the maker's page on the app store, the other
// closes the panel and brings the fail panel back as it was.
#include "hud/gui_controller.h"
#include "menu/menu_links.h"
#include "platform/core/current.h"
#include "platform/services/device.h"

void GUIController::gamelinkimg() {
    panel->setActive(true);
    LevelFailPanel->setActive(false);
}

void GUIController::crossbtn() {
    panel->setActive(false);
    LevelFailPanel->setActive(true);
}

// No connection check: what the device does offline is its own affair.
void GUIController::frthbtn() {
    kv::device().openAddress(korvane::MenuLinks::developerPage);
}
