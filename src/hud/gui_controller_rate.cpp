// The level's rating prompt: the same row of stars as the menu's, four or five
// offering the game's store page and one to three a thank-you. Either answer is
// remembered in "Rate1" (not a rating tried offline), and every answer ends in
// the return to the menu a moment later.
#include "hud/gui_controller.h"
#include "menu/menu_links.h"
#include "menu/rate_stars.h"
#include "platform/core/current.h"
#include "platform/services/device.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

void GUIController::starClicked(int starNumber) {
    korvane::rating::answerStarTap(starBtns, starNumber, *dummyBtn, *rateBtn, *thankuBtn);
}

void GUIController::rateGame() {
    if (kv::device().isOnline()) {
        kv::store().setInt(korvane::keys::rate1, 1);
        kv::device().openAddress(korvane::MenuLinks::storePage);
        invoke("callMain", afterRatingSeconds);
    } else {
        warningPanel->setActive(true);
        invoke("callMain", afterOfflineNoticeSeconds);
    }
}

void GUIController::thankuClicked() {
    kv::store().setInt(korvane::keys::rate1, 1);
    invoke("callMain", afterThanksSeconds);
}

void GUIController::callMain() {
    OnButtonPress("Home");
}
