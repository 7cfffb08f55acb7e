#include "bike/touch_control.h"

#include <algorithm>

#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"

bool TouchControl::isShow = false;

KV_TYPE(TouchControl) {
    t.staticField("isShow", &TouchControl::isShow);
    t.field("txt", &TouchControl::txt);
    t.op("showTxt", &TouchControl::showTxt);
    t.op("dontSHow", &TouchControl::dontSHow);
}

void TouchControl::setUp() {
    kv::time().timeScale = 1;
}

// One call is scheduled at every frame with four fingers down; a call that lands
// on the state it sets repeats it harmlessly.
void TouchControl::tick() {
    const auto& touches = kv::input().touches();
    const auto resting = std::count_if(touches.begin(), touches.end(),
                                       [](const kv::Touch& t) { return t.lasting(); });
    if (resting != fingers) {
        isShow = false;
        return;
    }
    isShow = true;
    invoke(count == 0 ? "showTxt" : "dontSHow", 1);
}

void TouchControl::showTxt() {
    if (!isShow) return;
    txt->gameObject().setActive(true);
    count = 1;
}

void TouchControl::dontSHow() {
    if (!isShow) return;
    txt->gameObject().setActive(false);
    count = 0;
}
