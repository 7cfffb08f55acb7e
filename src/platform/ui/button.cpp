/*
 * Counts the holders of a press and calls the bound operations at the first press and the last
 * release. The generation number serves as the ticket that press() hands out and release() checks.
 * releaseAll() and deactivation raise it, which makes every ticket given before them worthless.
 */
#include "platform/ui/button.h"

#include "platform/core/assert.h"
#include "platform/scene/game_object.h"
#include "platform/ui/binding_call.h"

namespace kv::ui {

KV_TYPE(Button) {
    t.field("interactable", &Button::interactable);
    t.field("takesHeldInput", &Button::takesHeldInput);
    t.field("onClick", &Button::onClick);
    t.field("onPress", &Button::onPress);
    t.field("onRelease", &Button::onRelease);
    t.field("normalColor", &Button::normalColor);
    t.field("pressedColor", &Button::pressedColor);
    t.field("disabledColor", &Button::disabledColor);
}

bool Button::acceptsPresses() const {
    return interactable && isActiveAndEnabled();
}

Color Button::tint() const {
    if (!interactable) return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

int Button::press() {
    if (holders_++ == 0) call(onPress, "onPress");
    return generation_;
}

void Button::release(int ticket, bool overButton) {
    KV_ASSERT(ticket <= generation_, "{}: a release with a ticket it never gave", describe());
    // If press() gave 0 and releaseAll() then raised the generation to 1, release(0) stops here
    // and cannot take away a holder that pressed since.
    if (ticket != generation_ || holders_ == 0) return;
    if (--holders_ == 0) call(onRelease, "onRelease");
    if (!overButton) return;
    call(onClick, "onClick");
    for (const OperationBinding& listener : clickListeners_) call(listener, "click listener");
}

void Button::addClickListener(OperationBinding listener) {
    clickListeners_.push_back(std::move(listener));
}

void Button::releaseAll() {
    ++generation_;
    if (holders_ == 0) return;
    // Cleared before the call, so an onRelease handler sees pressed() as false and a nested
    // releaseAll() calls nothing.
    holders_ = 0;
    call(onRelease, "onRelease");
}

bool Button::takesPressesAgain() {
    // Only the change from refusing to taking counts: looks that find false, true, true return
    // false, true, false.
    const bool before = tookPresses_;
    tookPresses_ = acceptsPresses();
    return tookPresses_ && !before;
}

void Button::onDeactivated() {
    tookPresses_ = false;
    if (!gameObject().destroyed()) return releaseAll();
    // Going with its scene: the handlers' objects are going too, so nothing is called.
    ++generation_;
    holders_ = 0;
}

void Button::call(const OperationBinding& binding, const char* event) const {
    if (binding.empty()) return;
    callBinding(binding, describe() + "." + event);
}

}  // namespace kv::ui
