#include "level/body_trigger.h"

#include <algorithm>
#include <string>

#include "bike/motorcycle_controller.h"
#include "hud/gui_controller.h"
#include "hud/lives_display.h"
#include "level/checkpoint.h"
#include "level/crash_sounds.h"
#include "level/rear_wheel_lock.h"
#include "menu/main_menu.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

kv::Ref<BodyTrigger> BodyTrigger::instance;
bool BodyTrigger::finish = false;

KV_TYPE(BodyTrigger) {
    t.staticField("instance", &BodyTrigger::instance);
    t.staticField("finish", &BodyTrigger::finish);

    t.field("bonesCrackSound", &BodyTrigger::bonesCrackSound);
    t.field("hitSound", &BodyTrigger::hitSound);
    t.field("oohCrowdSound", &BodyTrigger::oohCrowdSound);
    t.field("adBool", &BodyTrigger::adBool);
    t.field("isWin", &BodyTrigger::isWin);
    t.field("totalAmount", &BodyTrigger::totalAmount);
    t.field("Prize", &BodyTrigger::Prize);
    t.field("count", &BodyTrigger::count);

    // invoke finds its target by these names, so a string passed to it and the name here must
    // match.
    t.op("LateShow", &BodyTrigger::LateShow);
    t.op("LateSh", &BodyTrigger::LateSh);
    t.op("Unlock", &BodyTrigger::Unlock);
    t.op("LateFail", &BodyTrigger::LateFail);
    t.op("LateFa", &BodyTrigger::LateFa);
    t.op("gamelinkimg", &BodyTrigger::gamelinkimg);
    t.op("RewardVideo", &BodyTrigger::RewardVideo);
    t.op("Reward", &BodyTrigger::Reward);
    t.op("respawn", &BodyTrigger::respawn);
    t.op("CheckReload", &BodyTrigger::CheckReload);
    t.op("CheckRe", &BodyTrigger::CheckRe);
    t.op("LateReload", &BodyTrigger::LateReload);
    t.op("LateRe", &BodyTrigger::LateRe);
    t.op("stopRespawnRoutine", &BodyTrigger::stopRespawnRoutine);
}

void BodyTrigger::onCreate() {
    instance = this;
}

void BodyTrigger::setUp() {
    finish = false;
    adBool = true;
    isWin = false;
    paid_ = false;
    count = kv::store().getInt(korvane::keys::crashed);
    totalAmount = kv::store().getInt(korvane::keys::totalAmount);
    Prize = kv::store().getInt(korvane::keys::prize);
    // The body never reports the part it hangs on.
    kv::GameObject& self = gameObject();
    if (self.parent())
        if (auto* own = self.getComponent<kv::Collider>())
            if (auto* parts = self.parent()->getComponent<kv::Collider>())
                kv::ignoreCollision(*own, *parts);
    ownBike = korvane::level::bikeCarrying(self);
    stalledFor = 0;
    groundLayers = kv::defaultRaycastLayers();
    for (const char* bikeLayer : {"Motorcycle", "Ragdoll"})
        if (const auto layer = kv::world().layers().find(bikeLayer))
            groundLayers &= ~(1u << *layer);
    bonesCrackSC = korvane::level::addCrashSound(self, bonesCrackSound);
    hitSC = korvane::level::addCrashSound(self, hitSound);
    oohCrowdSC = korvane::level::addCrashSound(self, oohCrowdSound);
}

void BodyTrigger::onTriggerEntry(kv::Collider& other) {
    if (Motorcycle_Controller::crash) return;
    const std::string& tag = other.gameObject().tag();
    if (tag == "Finish") {
        finish = true;
        GUIController::instance->winSound->play();
        Motorcycle_Controller::isControllable = false;
        korvane::level::lockRearWheel(gameObject());
        LateShow();
        Unlock();
    } else if (tag == "EndCube") {
        korvane::level::lockRearWheel(gameObject());
    } else if (tag != "Checkpoint") {
        crashSequence();
    }
}

// A loop-out can end with the bike standing on its tail, past the upright, with
// the rider hanging clear of the ground: the body never touches it, and the
// throttle only pushes the bike along on its tail. Held there, it is a crash.
void BodyTrigger::tick() {
    const bool down = Motorcycle_Controller::crash || finish || !ownBike;
    // A tick that finds the bike not standing so puts the timer back to 0, so only an unbroken
    // second counts. Without ownBike the && stops before standsPastUpright, which would
    // dereference it.
    stalledFor = !down && standsPastUpright() ? stalledFor + kv::time().delta : 0;
    if (stalledFor >= standingSeconds) crashSequence();
}

// The y of the bike's own up axis drops below 0 past 90 degrees: at 100 degrees it is about -0.17.
// A ray from either wheel's centre must then find ground within 0.5 m, which leaves 0.17 m below a
// wheel of radius 0.33. High in the air both rays miss, so a flip during a jump is not counted.
bool BodyTrigger::standsPastUpright() const {
    if ((ownBike->body->rotation() * kv::Vec3(0, 1, 0)).y >= 0) return false;
    kv::RaycastHit hit;
    for (const kv::RigidBody* wheel : {ownBike->rearWheel.get(), ownBike->frontWheel.get()})
        if (kv::raycast(wheel->position(), kv::Vec3(0, -1, 0), groundReach, hit, groundLayers))
            return true;
    return false;
}

void BodyTrigger::crashSequence() {
    Motorcycle_Controller::crash = true;  // the bike makes the rider limp at its next tick
    count = korvane::hud::countCrash();
    bonesCrackSC->play();
    hitSC->play();
    oohCrowdSC->play();
    if (finish) return;  // a crash after the finish costs nothing
    GUIController& gui = *GUIController::instance;
    if (count <= 2) {
        gui.isFall = true;
        if (Checkpoint::lastPoint) {
            CheckReload();
        } else {
            Motorcycle_Controller::score = 0;
            LateReload();
        }
    } else if (count == 3) {
        gui.isFall = true;
        RewardVideo();
    } else if (count == crashesUntilFail) {
        gui.isFall = true;
        gui.LevelFailPanel->setActive(true);
        kv::store().deleteKey(korvane::keys::crashed);
    } else {
        return;
    }
    if (korvane::hud::showLivesAfterCrash(gui, count)) gui.btnss();
}

void BodyTrigger::LateShow() {
    invoke("LateSh", 2);
}

void BodyTrigger::Unlock() {
    // A flip completed just before the finish is paid with the level, not after it.
    if (Motorcycle_Controller::instance) Motorcycle_Controller::instance->settleFlipsAtFinish();
    const int level = kv::store().getInt(korvane::keys::levelNumber);
    if (kv::store().getInt(korvane::keys::playedLevel) < level && level != MainMenu::totalLevels)
        kv::store().setInt(korvane::keys::playedLevel, level);
    // Added to the balance as it is stored now, not as it was at set-up, so coins another game on
    // the same saved keys won or spent meanwhile stay; a second finish pays nothing more.
    if (paid_) return;
    kv::store().addToInt(korvane::keys::totalAmount, Prize + GUIController::flipAmount);
    paid_ = true;
}

void BodyTrigger::LateSh() {
    if (isWin) return;
    GUIController& gui = *GUIController::instance;
    kv::store().deleteKey(korvane::keys::respawn);
    gui.LevelCompletePanel->setActive(true);
    gui.WinAmount->text = std::to_string(Prize + GUIController::flipAmount);
    gui.showRideTimes(kv::store().getInt(korvane::keys::levelNumber));
    kv::store().deleteKey(korvane::keys::crashed);
    if (adBool) gui.winAds();
    kv::analytics().levelComplete(kv::store().getInt(korvane::keys::levelNumber));
    isWin = true;
}

void BodyTrigger::LateFail() {
    invoke("LateFa", 1.5f);
}

void BodyTrigger::LateFa() {
    if (isWin) return;
    GUIController& gui = *GUIController::instance;
    kv::store().deleteKey(korvane::keys::respawn);
    gui.LevelFailPanel->setActive(true);
    if (adBool) {
        gui.failAds();
        adBool = false;
    }
    kv::analytics().levelFail(kv::store().getInt(korvane::keys::levelNumber));
    isWin = true;
}

void BodyTrigger::gamelinkimg() {
    GUIController::instance->gamelinkimg();
    adBool = false;
}

void BodyTrigger::RewardVideo() {
    invoke("Reward", 0.5f);
}

void BodyTrigger::Reward() {
    GUIController& gui = *GUIController::instance;
    gui.RewardVideoPanel->setActive(true);
    rewardTimer = gui.rewardTimer;
    rewardTimer->fillAmount = 0;
    respawnRoutine = startRoutine(rewardRoutine());  // the bar shows 0.2 at once
    korvane::hud::showAllLivesLost(gui);
}

// One step of the offer's countdown: 0.2 more of the bar each second; once it is
// full, the offer expires and the level fails.
kv::Routine BodyTrigger::rewardRoutine() {
    if (rewardTimer->fillAmount < 1) {
        rewardTimer->fillAmount = std::min(1.0f, rewardTimer->fillAmount + 0.2f);
        co_await kv::waitSeconds(1);
        respawnRoutine = startRoutine(rewardRoutine());
        co_return;
    }
    respawnRoutine.stop();
    LateFa();
    GUIController::instance->RewardVideoPanel->setActive(false);
    kv::store().deleteKey(korvane::keys::crashed);
}
