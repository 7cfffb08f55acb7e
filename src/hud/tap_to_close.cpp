/*
 * Hides the notice, then restarts time only from a full stop; a scale of 0.5, say, stays.
 */
#include "hud/tap_to_close.h"

#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"

KV_TYPE(TapToClose) {
    t.op("Close", &TapToClose::Close);
}

void TapToClose::Close() {
    gameObject().setActive(false);
    if (kv::time().timeScale == 0) kv::time().timeScale = 1;
}
