// Turns the player's keyboard and gamepads into the game's keys, through the control map.
//
// The platform hands every physical key and gamepad input here; what is bound to an action
// presses or lets go of that action's game key in kv::Input ("pad:right-trigger" and "W" both
// hold "Up" while either is down), so the game, ride files and scripts see only game keys. A key
// bound to no action reaches Input as itself ("F5"), except the keys the game's own bindings use
// ("W", "Up", "Escape", ...): once the player has bound their action elsewhere they do nothing.
// Scripts and replays feed Input directly and never pass through here.
//
// Rebinding: after beginRebind(action) the next key or gamepad input pressed becomes the
// action's binding of its kind (a key replaces the action's keys, a gamepad input its gamepad
// inputs) and is taken from any other action; that press reaches nothing else. Escape instead
// ends the wait and changes nothing. Every change of
// the bindings lets go of whatever is held and tells the change listener (which saves them).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/current.h"  // controls(), setControls()
#include "platform/input/control_map.h"

namespace kv {

class Input;

// A gamepad's analogue inputs: sticks from -1 to 1 (x to the right, y downwards), triggers from
// 0 to 1.
enum class PadAxis { leftX, leftY, rightX, rightY, leftTrigger, rightTrigger };

class Controls {
  public:
    static constexpr std::string_view cancelRebindKey = "Escape";
    // A stick direction or trigger is pressed from this far and let go below the lower mark,
    // so a resting or trembling stick does not flicker.
    static constexpr float pressedFrom = 0.5f;
    static constexpr float releasedBelow = 0.3f;

    explicit Controls(ControlMap defaults = defaultControls());

    // ---- physical input, fed by the platform ----
    void keyDown(std::string_view key, Input& input);
    void keyUp(std::string_view key, Input& input);
    // `pad` tells gamepads apart while they are connected.
    void padButton(int pad, PadInput button, bool down, Input& input);
    void padAxis(int pad, PadAxis axis, float value, Input& input);
    // The gamepad was unplugged: what it held is let go.
    void padRemoved(int pad, Input& input);
    // Lets go of everything held (the window lost focus, the bindings changed).
    void releaseAll(Input& input);

    // ---- the bindings ----
    const ControlMap& bindings() const { return bindings_; }
    const ControlMap& defaults() const { return defaults_; }
    // The player's bindings (read from their saved controls); does not call the listener.
    void setBindings(const ControlMap& bindings);
    // Back to the defaults (the config's), letting go of what is held.
    void resetToDefaults(Input& input);
    void beginRebind(Action action);
    void cancelRebind() { rebinding_.reset(); }
    std::optional<Action> rebinding() const { return rebinding_; }
    // Called after every change the player makes; null for none.
    void setChangeListener(std::function<void(const Controls&)> listener) {
        listener_ = std::move(listener);
    }

  private:
    // Who holds something: the keyboard (pad -1) or a gamepad, and the key or "pad:" name.
    using Source = std::pair<int, std::string>;
    // What a held source does: drives an action, passes through as its own key, or nothing.
    struct Held {
        std::optional<Action> action;
        std::string passedKey;
    };
    void press(const Source& source, std::string_view binding, bool isKey, Input& input);
    void release(const Source& source, Input& input);
    void rebind(Action action, std::string_view binding, bool isKey);
    void changed();
    int holders(Action action) const;

    ControlMap defaults_;
    ControlMap bindings_;
    std::optional<Action> rebinding_;
    std::map<Source, Held> held_;
    std::function<void(const Controls&)> listener_;
};

}  // namespace kv
