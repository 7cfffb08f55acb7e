/*
 * Sorts colliders entering this trigger by tag into finish, end marker, checkpoint or crash. It
 * plays its own crash sounds but leaves delayed respawns, the continue offer, the payout and the
 * level's end to BodyTrigger::instance, so a live BodyTrigger and GUIController are required. The
 * crash flag and the saved crash count are common to both classes.
 */
#include "level/triggers.h"

#include <string>

#include "bike/motorcycle_controller.h"
#include "hud/gui_controller.h"
#include "hud/lives_display.h"
#include "level/body_trigger.h"
#include "level/checkpoint.h"
#include "level/crash_sounds.h"
#include "level/rear_wheel_lock.h"
#include "platform/core/current.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

bool Triggers::finish = false;

KV_TYPE(Triggers) {
    t.staticField("finish", &Triggers::finish);

    t.field("bonesCrackSound", &Triggers::bonesCrackSound);
    t.field("hitSound", &Triggers::hitSound);
    t.field("oohCrowdSound", &Triggers::oohCrowdSound);
    t.field("Prize", &Triggers::Prize);
    t.field("count", &Triggers::count);

    // Called by name, these four act at once. crashSequence goes through BodyTrigger's methods of
    // the same names, which wait first: 2 s for either reload, 0.5 s for the offer, 1.5 s for the
    // failure.
    t.op("CheckReload", &Triggers::CheckReload);
    t.op("RewardVideo", &Triggers::RewardVideo);
    t.op("LateFail", &Triggers::LateFail);
    t.op("LateReload", &Triggers::LateReload);
}

void Triggers::setUp() {
    finish = false;
    count = kv::store().getInt(korvane::keys::crashed);
    Prize = kv::store().getInt(korvane::keys::prize);
    bonesCrackSC = korvane::level::addCrashSound(gameObject(), bonesCrackSound);
    hitSC = korvane::level::addCrashSound(gameObject(), hitSound);
    oohCrowdSC = korvane::level::addCrashSound(gameObject(), oohCrowdSound);
}

void Triggers::onTriggerEntry(kv::Collider& other) {
    // The flag is shared with BodyTrigger, so once either handler has counted a fall, further
    // contacts of that fall cost no more lives.
    if (Motorcycle_Controller::crash) return;
    const std::string& tag = other.gameObject().tag();
    if (tag == "Finish") {
        finish = true;  // no win sound from this handler
        Motorcycle_Controller::isControllable = false;
        korvane::level::lockRearWheel(gameObject());
        BodyTrigger::instance->LateShow();
        // Harmless if BodyTrigger meets the finish too: its paid_ flag lets the coins through
        // once, and isWin keeps the complete panel to one opening.
        BodyTrigger::instance->Unlock();
    } else if (tag == "EndCube") {
        korvane::level::lockRearWheel(gameObject());
    } else if (tag != "Checkpoint") {
        crashSequence();
    }
}

// As the body trigger's, but crash 4 fails the level through the body trigger's
// delayed failure, and the driving buttons stay shown.
void Triggers::crashSequence() {
    Motorcycle_Controller::crash = true;
    count = korvane::hud::countCrash();
    bonesCrackSC->play();
    hitSC->play();
    oohCrowdSC->play();
    // By now the crash is counted and heard; after the finish it starts no respawn and opens no
    // panel.
    if (finish) return;
    GUIController& gui = *GUIController::instance;
    BodyTrigger& referee = *BodyTrigger::instance;
    if (count <= 2) {
        gui.isFall = true;
        if (Checkpoint::lastPoint) {
            referee.CheckReload();
        } else {
            // No marker means the ride restarts from nothing, so the score drops now, 2 s before
            // the scene reloads.
            Motorcycle_Controller::score = 0;
            referee.LateReload();
        }
    } else if (count == 3) {
        gui.isFall = true;
        referee.RewardVideo();
    } else if (count == 4) {
        gui.isFall = true;
        referee.LateFail();
        // The delayed LateFa leaves the crash count alone, so it is cleared here; otherwise the
        // next attempt would start from 4.
        kv::store().deleteKey(korvane::keys::crashed);
    } else {
        return;
    }
    korvane::hud::showLivesAfterCrash(gui, count);
}

void Triggers::CheckReload() {
    Checkpoint::replaceBike();  // isFall stays as it is
}

void Triggers::RewardVideo() {
    GUIController::instance->RewardVideoPanel->setActive(true);
}

void Triggers::LateFail() {
    GUIController::instance->LevelFailPanel->setActive(true);
}

void Triggers::LateReload() {
    kv::world().loadScene(kv::world().activeSceneNumber());
    GUIController::instance->dashBoard_Panel->setActive(false);
}
