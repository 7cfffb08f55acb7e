// A button: pointer presses over its rectangle (it blocks pointers itself, with or
// without an Image) call its bindings through the reflection registry.
//
//   {"type": "Button", "interactable": true,
//    "onClick":   {"target": "Canvas", "type": "GUIController", "operation": "OnButtonPress",
//    "text": "Pause"}, "onPress":   {"target": "Canvas", "type": "GUIController", "operation":
//    "OnPointerDown"}, "onRelease": {"target": "Canvas", "type": "GUIController", "operation":
//    "OnPointerUp"}}
//
// onPress runs when the first pointer (or bound key) goes down on the button,
// onRelease when the last one holding it comes up, wherever it is by then;
// onClick runs after onRelease for each pointer that comes up over the button.
// Several pointers may hold one button: it stays pressed until the last leaves.
// A button that is not interactable, disabled or on an inactive object takes no
// new presses; if that happens while it is held, it is released (onRelease, no
// click) so a driving flag is never left set. A button destroyed while held (its
// scene unloading) calls nothing.
//
// A hold control ("takesHeldInput": true, the driving buttons) is held, not clicked:
// when it takes presses again (shown again, or its scene just loaded), a bound key
// already down or a finger already resting on it presses it then, as if it had just
// gone down, so a throttle held through the hiding drives again. Other buttons take
// only keys and fingers going down, so a key held into a new panel clicks nothing.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

namespace kv::ui {

class Button : public Component {
  public:
    bool interactable = true;
    bool takesHeldInput = false;  // a hold control, see above
    OperationBinding onClick;
    OperationBinding onPress;
    OperationBinding onRelease;
    // Multiplies the colour of the Images on the same object and on the objects beneath it
    // (down to the next button) while drawn.
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool pressed() const { return holders_ > 0; }
    int holders() const { return holders_; }
    // Takes presses now: interactable, enabled, object active.
    bool acceptsPresses() const;
    Color tint() const;

    // The press path shared by pointers and keys (UiSystem and KeyBinding call these).
    // press() returns a ticket the holder gives back to release(); tickets taken
    // before a releaseAll() are void, so a holder that missed it cannot release twice.
    int press();
    void release(int ticket, bool overButton);
    // Drops every holder at once: onRelease if it was pressed, never onClick.
    void releaseAll();
    // For a hold control, asked by UiSystem at each frame it looks for input held already:
    // it takes presses now but did not at the last look (or was hidden since).
    bool takesPressesAgain();

    // A further click handler added by code (a behaviour hooking itself to the
    // button on its object); listeners run after onClick, in the order added.
    void addClickListener(OperationBinding listener);

  protected:
    void onDeactivated() override;

  private:
    void call(const OperationBinding& binding, const char* event) const;
    int holders_ = 0;
    int generation_ = 0;
    bool tookPresses_ = false;  // at the last takesPressesAgain()
    std::vector<OperationBinding> clickListeners_;
};

}  // namespace kv::ui
