// Putting the rider back after a crash: a new bike at the last checkpoint passed,
// or, with none passed in this level scene, the level scene loaded again.
#include "bike/motorcycle_controller.h"
#include "hud/gui_controller.h"
#include "level/body_trigger.h"
#include "level/checkpoint.h"

// After a continue: at once, from the frame loop rather than inside the caller.
void BodyTrigger::respawn() {
    if (Checkpoint::lastPoint) {
        invoke("CheckRe", 0);
    } else {
        Motorcycle_Controller::score = 0;
        invoke("LateRe", 0);
    }
}

void BodyTrigger::CheckReload() {
    invoke("CheckRe", 2);
}

// Runs on a behaviour of the bike it replaces: the old bike goes at the end of
// this frame, taking its pending calls with it.
void BodyTrigger::CheckRe() {
    GUIController::instance->isFall = false;
    Checkpoint::replaceBike();
}

void BodyTrigger::LateReload() {
    invoke("LateRe", 2);
}

void BodyTrigger::LateRe() {
    Checkpoint::reloadLevel();
}

void BodyTrigger::stopRespawnRoutine() {
    if (respawnRoutine) respawnRoutine.stop();
}
