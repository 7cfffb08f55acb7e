// Player input as the game sees it: touches with phases (the mouse is touch 0 on
// desktop), keys by name, the accelerometer, the screen orientation and the raw
// horizontal and vertical axes.
//
// Everything that feeds input calls the public methods below: the SDL event pump
// (through translateSdlEvent, platform/window/sdl/sdl_events.h), tests and automation
// scripts. SDL's own keyboard state is never read, since pushed events do not
// update it.
//
// Frames: what is fed before or during a frame is seen by that whole frame; the
// InputSystem calls endFrame() at the end of each frame (step 6), which turns
// began/moved touches into stationary, removes ended and cancelled ones and
// clears "went down / went up this frame".
//
// A tap (setTap) sees each event before it is taken and may drop it: the ride
// recorder and player sit there, so a replay goes through this same path.
//
// Key names are SDL's key names, compared without regard to case: "Left", "Right",
// "Up", "Down", "A".."Z", "0".."9", "Space", "Return", "Escape", "F1".."F12".
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/current.h"  // input(), setInput()
#include "platform/core/math.h"
#include "platform/input/input_event.h"

namespace kv {

enum class TouchPhase { began, moved, stationary, ended, cancelled };

struct Touch {
    int id = 0;           // stable while the touch lasts; the mouse is 0
    Vec2 position{0, 0};  // window pixels, origin top-left, y down
    Vec2 delta{0, 0};     // movement since the last frame
    TouchPhase phase = TouchPhase::began;
    // The finger is still down this frame (it has neither ended nor been cancelled).
    bool lasting() const { return phase != TouchPhase::ended && phase != TouchPhase::cancelled; }
};

enum class ScreenOrientation { portrait, portraitUpsideDown, landscapeLeft, landscapeRight };
enum class Axis { horizontal, vertical };

class Input {
  public:
    // ---- feeding ----
    void touchDown(int id, Vec2 position);
    void touchMove(int id, Vec2 position);
    void touchUp(int id, Vec2 position);
    void touchCancel(int id);
    void pressKey(std::string_view name);  // a held key pressed again counts once
    void releaseKey(std::string_view name);
    // Input already down when a replayed ride begins: a stationary touch, a key held that did
    // not go down this frame.
    void holdTouch(int id, Vec2 position);
    void holdKey(std::string_view name);
    // Lets go of every key and cancels every touch (the window lost focus).
    void releaseAll();
    void setAcceleration(Vec3 acceleration);
    void setOrientation(ScreenOrientation orientation) { orientation_ = orientation; }
    // With multi-touch off, a touch that begins while another lasts is ignored.
    void setMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
    // Feeds one event as the methods above do (tilt sets the acceleration).
    void feed(const InputEvent& event);
    // Sees every touch, key and tilt fed from now on; null for none. Not owned.
    void setTap(InputTap* tap) { tap_ = tap; }
    // Ages this frame's events (see the top of this file).
    void endFrame();

    // ---- reading ----
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* touch(int id) const;
    bool key(std::string_view name) const;      // held
    std::vector<std::string> heldKeys() const;  // lower-case names, in name order
    bool anyKeyHeld() const;
    bool keyDown(std::string_view name) const;  // went down this frame
    bool keyUp(std::string_view name) const;    // went up this frame
    // Some key went down or up this frame.
    bool keysChanged() const { return keysChanged_; }
    // The back key (Escape on desktop) went down this frame.
    bool backPressed() const { return keyDown("Escape"); }
    // -1, 0 or 1: Left/A and Right/D, Down/S and Up/W.
    float axisRaw(Axis axis) const;
    Vec3 acceleration() const { return acceleration_; }  // zero on desktop
    ScreenOrientation orientation() const { return orientation_; }
    bool multiTouchEnabled() const { return multiTouch_; }

  private:
    struct KeyState {
        bool held = false;
        bool down = false;  // this frame
        bool up = false;    // this frame
    };
    Touch* findTouch(int id);
    bool admitted(const InputEvent& event) { return !tap_ || tap_->admit(event); }
    const KeyState* keyState(std::string_view name) const;

    std::vector<Touch> touches_;
    // Touches that began and ended within one frame: they end in the next frame, so every
    // reader sees the began phase first.
    std::map<int, std::pair<TouchPhase, Vec2>> pendingEnds_;
    std::map<std::string, KeyState> keys_;  // by lower-case name
    bool keysChanged_ = false;
    Vec3 acceleration_{0, 0, 0};
    ScreenOrientation orientation_ = ScreenOrientation::landscapeLeft;
    bool multiTouch_ = true;
    InputTap* tap_ = nullptr;
};

// Whether `name` is a key name Input understands ("Left", "a", "F5"; not "Lft").
bool isKnownKeyName(std::string_view name);

}  // namespace kv
