/*
 * Keeps the last marker passed and the score held there in statics shared by every checkpoint of
 * the level, and uses them to bring a crashed rider back. A trigger entry stores both; replaceBike
 * then removes the old bike and hands over to Reset, which builds the new one from the shared
 * template.
 */
#include "level/checkpoint.h"

#include "bike/motorcycle_controller.h"
#include "hud/gui_controller.h"
#include "platform/core/current.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"
#include "platform/store/store.h"
#include "state/saved_keys.h"

kv::Ref<kv::GameObject> Checkpoint::lastPoint;
kv::TemplateAsset Checkpoint::moto;
int Checkpoint::scoreAtLastPoint = 0;

KV_TYPE(Checkpoint) {
    t.staticField("lastPoint", &Checkpoint::lastPoint);
    t.staticField("moto", &Checkpoint::moto);
    t.staticField("scoreAtLastPoint", &Checkpoint::scoreAtLastPoint);

    t.field("motorcycleTemplate", &Checkpoint::motorcycleTemplate);
    t.field("tagToCheck", &Checkpoint::tagToCheck);
    t.field("activatedColor", &Checkpoint::activatedColor);
    t.field("objectToChangeColor", &Checkpoint::objectToChangeColor);
}

void Checkpoint::setUp() {
    audioSource = gameObject().getComponent<kv::SoundSource>();
    moto = motorcycleTemplate;  // all checkpoints of a level carry the same template
}

void Checkpoint::onTriggerEntry(kv::Collider& other) {
    if (lastPoint == &gameObject()) return;  // passing the current one again changes nothing
    if (other.gameObject().tag() != tagToCheck) return;
    // Marker and score are stored in the same entry, so Reset never pairs one marker with
    // another's score.
    lastPoint = &gameObject();
    objectToChangeColor->ownMaterial().color = activatedColor;  // this marker only
    audioSource->play();
    scoreAtLastPoint = Motorcycle_Controller::score;
}

void Checkpoint::Reset() {
    if (!lastPoint) {
        reloadLevel();
        return;
    }
    // Upright, whatever the checkpoint's own orientation.
    kv::GameObject* bike = kv::world().instantiate(moto, lastPoint->position(), kv::identityQuat());
    // The next replaceBike destroys whatever Bike1 holds, so it has to point at the new bike.
    GUIController::instance->Bike1 = bike;
    // With 300 points at the marker and 450 at the crash, the ride goes on from 300.
    Motorcycle_Controller::score = scoreAtLastPoint;
}

void Checkpoint::replaceBike() {
    if (lastPoint) kv::world().destroy(GUIController::instance->Bike1.get());
    Reset();
}

void Checkpoint::reloadLevel() {
    Motorcycle_Controller::score = 0;
    GUIController::instance->dashBoard_Panel->setActive(false);
    // GameManager reads this 1 in its set-up and then reports no second level start.
    kv::store().setInt(korvane::keys::respawn, 1);
    kv::world().loadScene(kv::world().activeSceneNumber());
}
