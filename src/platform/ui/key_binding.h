// Presses the Button on the same object from the keyboard, through the same
// press, release and click path as a finger: key down presses, key up releases
// and clicks. Several KeyBindings on one button (e.g. "Left" and "A") each hold it.
//
//   {"type": "KeyBinding", "key": "Left"}
//
// Key names are those of kv::Input ("Left", "A", "Space", "Escape", "F5"). A key is not a
// pointer: covers do not stop it, unless the binding is blocked by covers, for a button the key
// may press only while a tap could (the pause button under a panel's card):
//
//   {"type": "KeyBinding", "key": "Escape", "blockedByCovers": true}
#pragma once

#include <string>

#include "platform/scene/component.h"

namespace kv::ui {

class Button;

class KeyBinding : public Component {
  public:
    std::string key;
    bool blockedByCovers = false;

    // Called once per frame by UiSystem with this frame's keyboard state. A key that goes down
    // presses the button only when it `mayPress` (false for a binding blocked by covers under a
    // cover); a press already held is let go as usual.
    void update(bool mayPress);
    // The bound key, already down, presses the button: a hold control taking presses again.
    void pressIfHeld();
    // The bound key holds the button now.
    bool holding() const { return holding_; }

  protected:
    void onBuilt() override;
    void onDeactivated() override;

  private:
    void letGo(Button& target);
    Button* button() const;
    bool holding_ = false;
    int ticket_ = 0;
};

}  // namespace kv::ui
