// Pointer routing for the user interface, in step 1 of the frame (after the
// platform's event pump has fed this frame's touches into kv::input()).
//
// A touch that begins goes to the topmost element under it that blocks pointers;
// if that element (or its nearest ancestor) is a Button that takes presses, the
// touch presses it and holds it until it ends. Covers, labels and disabled buttons
// beneath or above are resolved by drawing order alone. Key bindings are updated
// after the touches; while the game is held (time().held) only those under the
// topmost canvas are. Then a hold control (Button::takesHeldInput) that takes presses
// again is pressed by its keys already down and the fingers resting on it that hold
// no other button.
#pragma once

#include <map>

#include "platform/core/engine_system.h"
#include "platform/scene/object.h"
#include "platform/ui/layout.h"

namespace kv {
struct Touch;
}

namespace kv::ui {

class Button;

class UiSystem : public EngineSystem {
  public:
    // Window size in pointer coordinates; the windowed platform updates it on resize.
    void setWindowSize(Vec2 size) { windowSize_ = size; }
    Vec2 windowSize() const { return windowSize_; }

    void frameStart() override;

    // The button a press at `point` would reach now, or null (blocked, nothing there, disabled).
    Button* buttonAt(Vec2 point) const;

  private:
    void dropPressesOfLostButtons();
    void routeTouch(const Touch& touch);
    // A touch that begins presses the button it reaches, and holds it until it ends.
    void pressUnder(const Touch& touch);
    void releaseHeldBy(const Touch& touch);
    // Key bindings, then hold controls, element by element in drawing order.
    void updateKeysAndHoldControls();
    bool aTouchHoldsNothing() const;
    void pressWithHeldInput(Button& button);

    struct Hold {
        Ref<Button> button;
        int ticket = 0;
    };
    std::map<int, Hold> held_;  // by touch id: the button it pressed
    bool keysHolding_ = false;  // some key binding held its button after the last pass
    Vec2 windowSize_{1280, 720};
};

}  // namespace kv::ui
