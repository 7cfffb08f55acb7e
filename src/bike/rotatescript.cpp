/*
 * Turns its object a little at each frame tick, scaled by the frame time: at speed 90, a 0.02 s
 * frame gives -1.8 degrees.
 */
#include "bike/rotatescript.h"

#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/scene/game_object.h"

KV_TYPE(rotatescript) {
    t.field("speed", &rotatescript::speed);
}

void rotatescript::tick() {
    const float degrees = -(float(speed) * kv::time().delta);
    kv::GameObject& object = gameObject();
    object.setLocalRotation(object.localRotation() * kv::fromEulerDegrees({0, degrees, 0}));
}
