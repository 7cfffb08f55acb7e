/*
 * Adds a small turn to the object's rotation on every tick, scaled by the frame's time.
 */
#include "menu/turntable.h"

#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"

KV_TYPE(Turntable) {
    t.field("degreesPerSecond", &Turntable::degreesPerSecond);
}

void Turntable::tick() {
    const float turn = glm::radians(degreesPerSecond * kv::time().delta);
    kv::GameObject& object = gameObject();
    // Multiplying from the left turns about the parent's up axis, even when the model itself is
    // tilted.
    object.setLocalRotation(glm::angleAxis(turn, kv::Vec3(0, 1, 0)) * object.localRotation());
}
