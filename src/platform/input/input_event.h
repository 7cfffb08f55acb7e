// One thing fed to kv::Input: a touch's step, a key going down or up, or the tilt.
// A ride file is a list of these per frame (app/ride/ride_file.h), and an InputTap sees
// each one before Input takes it.
#pragma once

#include <string>
#include <utility>

#include "platform/core/math.h"

namespace kv {

struct InputEvent {
    // touchHeld and keyHeld: already down when a ride began (a stationary touch, a key held
    // with no "went down"), so a replay starts from the same input as the ride did.
    enum class Kind {
        touchDown,
        touchMove,
        touchUp,
        touchCancel,
        keyDown,
        keyUp,
        tilt,
        touchHeld,
        keyHeld
    };
    Kind kind = Kind::keyDown;
    int touch = 0;        // touch events: the touch's id
    Vec2 position{0, 0};  // touch events but cancel: window pixels as fed
    std::string key;      // key events: the name as fed
    Vec3 tilt{0, 0, 0};   // tilt: the acceleration

    static InputEvent ofTouch(Kind kind, int id, Vec2 at = {0, 0}) {
        InputEvent e;
        e.kind = kind;
        e.touch = id;
        e.position = at;
        return e;
    }
    static InputEvent ofKey(Kind kind, std::string name) {
        InputEvent e;
        e.kind = kind;
        e.key = std::move(name);
        return e;
    }
    static InputEvent ofTilt(Vec3 acceleration) {
        InputEvent e;
        e.kind = Kind::tilt;
        e.tilt = acceleration;
        return e;
    }

    bool operator==(const InputEvent&) const = default;
};

// Sees every event fed to Input before it takes effect (a ride recorder keeps them, a
// ride player lets through only its own).
class InputTap {
  public:
    virtual ~InputTap() = default;
    // Whether Input takes the event.
    virtual bool admit(const InputEvent& event) = 0;
};

}  // namespace kv
