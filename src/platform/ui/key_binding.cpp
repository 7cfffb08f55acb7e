#include "platform/ui/key_binding.h"

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"
#include "platform/ui/button.h"

namespace kv::ui {

KV_TYPE(KeyBinding) {
    t.field("key", &KeyBinding::key);
}

void KeyBinding::onBuilt() {
    if (!isKnownKeyName(key))
        log(LogLevel::error,
            "{}: unknown key name \"{}\" (expected e.g. \"Left\", \"A\", \"Space\")", describe(),
            key);
    if (!gameObject().getComponent<Button>())
        log(LogLevel::error, "{}: a KeyBinding needs a Button on the same object", describe());
}

void KeyBinding::onDeactivated() {
    holding_ = false;  // the button released itself as it went
}

Button* KeyBinding::button() const {
    return gameObject().getComponent<Button>();
}

void KeyBinding::update() {
    Button* target = button();
    if (!target || !isActiveAndEnabled()) return;
    const Input& keys = input();
    if (holding_ && !target->acceptsPresses()) {
        target->releaseAll();
        holding_ = false;
    }
    // Up before down: a key let go and pressed again within one frame releases, then presses.
    if (holding_ && keys.keyUp(key)) letGo(*target);
    if (!holding_ && keys.keyDown(key) && target->acceptsPresses()) {
        ticket_ = target->press();
        holding_ = true;
    }
    // A key pressed and let go within one frame clicks in that frame.
    if (holding_ && !keys.key(key)) letGo(*target);
}

void KeyBinding::pressIfHeld() {
    Button* target = button();
    if (holding_ || !target || !isActiveAndEnabled() || !input().key(key)) return;
    if (!target->acceptsPresses()) return;
    ticket_ = target->press();
    holding_ = true;
}

void KeyBinding::letGo(Button& target) {
    holding_ = false;
    target.release(ticket_, true);
}

}  // namespace kv::ui
