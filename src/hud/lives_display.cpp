/*
 * Keeps the crash count in the store and turns a count into the label, the class-wide lives and
 * the six icons. countCrash returns the number that showLivesAfterCrash can draw, and
 * showLivesAtStart reuses that drawing for a reloaded level.
 */
#include "hud/lives_display.h"

#include <algorithm>
#include <string>

#include "hud/gui_controller.h"
#include "platform/core/current.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

namespace korvane::hud {

int countCrash() {
    constexpr int pastTheLastCrash = 5;
    // Capped one below the top so the sum stays within 1 to 5: a saved -4 becomes 1 and a saved
    // 900 becomes 5.
    const int before =
        std::clamp(kv::store().getInt(korvane::keys::crashed), 0, pastTheLastCrash - 1);
    kv::store().setInt(korvane::keys::crashed, before + 1);
    return kv::store().getInt(korvane::keys::crashed);
}

int livesLeft(int crashes) {
    return 3 - std::clamp(crashes, 0, 3);
}

bool showLivesAfterCrash(GUIController& gui, int crashes) {
    if (crashes < 1 || crashes > 3) return false;
    const int lives = livesLeft(crashes);
    gui.lifecount->text = std::to_string(lives);
    GUIController::lifess = lives;
    // Life icons go from the first; lost-life icons come from the first.
    gui.img1->setActive(false);
    gui.img2->setActive(lives >= 2);
    gui.img3->setActive(lives >= 1);
    gui.lifeminus1->setActive(true);
    gui.lifeminus2->setActive(crashes >= 2);
    gui.lifeminus3->setActive(crashes >= 3);
    return true;
}

void showAllLivesLost(GUIController& gui) {
    gui.img1->setActive(false);
    gui.img2->setActive(false);
    gui.img3->setActive(false);
    gui.lifeminus1->setActive(true);
    gui.lifeminus2->setActive(true);
    gui.lifeminus3->setActive(true);
}

void showContinueGranted(GUIController& gui) {
    gui.img1->setActive(false);
    gui.img2->setActive(true);
    gui.img3->setActive(false);
    gui.lifeminus1->setActive(false);
    gui.lifeminus2->setActive(false);
    gui.lifeminus3->setActive(false);
}

void showLivesAtStart(GUIController& gui, int crashes) {
    const int counted = std::clamp(crashes, 0, 3);
    // After the clamp only 0 is refused, so a fresh attempt gets its 3 in the label here.
    if (!showLivesAfterCrash(gui, counted)) {
        GUIController::lifess = livesLeft(counted);
        gui.lifecount->text = std::to_string(GUIController::lifess);
    }
    // Tests the raw count, so a damaged 7 shows no life left. It comes last because it overwrites
    // the icons just set.
    if (crashes == 3) showContinueGranted(gui);
}

}  // namespace korvane::hud
