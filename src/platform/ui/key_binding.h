// Presses the Button on the same object from the keyboard, through the same
// press, release and click path as a finger: key down presses, key up releases
// and clicks. Several KeyBindings on one button (e.g. "Left" and "A") each hold it.
//
//   {"type": "KeyBinding", "key": "Left"}
//
// Key names are those of kv::Input ("Left", "A", "Space", "Escape", "F5").
#pragma once

#include <string>

#include "platform/scene/component.h"

namespace kv::ui {

class Button;

class KeyBinding : public Component {
  public:
    std::string key;

    // Called once per frame by UiSystem with this frame's keyboard state.
    void update();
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
