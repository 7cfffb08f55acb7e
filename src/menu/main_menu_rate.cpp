// The menu's rate-us prompt: four or five stars offer the game's store page, one
// to three a thank-you; either answer is remembered in "Rate1" (except a rating
// tried offline) and the menu then shows its rated marker at every start.
#include "menu/main_menu.h"
#include "menu/menu_links.h"
#include "menu/rate_stars.h"
#include "platform/core/current.h"
#include "platform/services/device.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

namespace {

void restartTween(kv::GameObject& object) {
    if (auto* tween = object.getComponent<kv::ui::Tween>()) tween->restart();
}

}  // namespace

void MainMenu::openRatePanel() {
    ratePanel->setActive(true);
    restartTween(*rateImg);
    restartTween(*closeBtn);
}

void MainMenu::starClicked(int starNumber) {
    korvane::rating::answerStarTap(starBtns, starNumber, *dummyBtn, *rateBtn, *thankuBtn);
}

void MainMenu::showStarsUnlit() {
    korvane::rating::showStars(starBtns, 0, korvane::rating::unlitColour(*dummyBtn));
}

void MainMenu::rateLink() {
    if (kv::device().isOnline()) {
        kv::device().openAddress(korvane::MenuLinks::storePage);
        kv::store().setInt(korvane::keys::rate1, 1);
        invoke("closeRatePanel", 0.1f);
    } else {
        // The notice takes the button's place until the panel closes.
        rateWarning->setActive(true);
        rateBtn->setActive(false);
        invoke("closeRatePanel", 1);
    }
}

void MainMenu::thankuBtnClicked() {
    kv::store().setInt(korvane::keys::rate1, 1);
    closeRatePanel();
}

void MainMenu::closeRatePanel() {
    if (rateWarning->activeSelf()) {
        rateWarning->setActive(false);
        rateBtn->setActive(false);
        showStarsUnlit();
    }
    ratePanel->setActive(false);
    if (kv::store().getInt(korvane::keys::rate1) == 1) disableRateBtn->setActive(true);
}

void MainMenu::closeRateBtnClicked() {
    if (rateWarning->activeSelf()) rateWarning->setActive(false);
    rateBtn->setActive(false);
    thankuBtn->setActive(false);
    showStarsUnlit();
    ratePanel->setActive(false);
}
