// SDL's game controllers as the player's gamepads: opened when plugged in (and those already
// connected when SDL starts them, which SDL announces the same way), closed when pulled out, and
// their buttons, sticks and triggers handed to kv::Controls, which turns them into the game's keys.
//
//   SdlGamepads gamepads;  // starts SDL's game controller subsystem
//   while (SDL_PollEvent(&e)) gamepads.handle(e, controls(), input());
#pragma once

#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace kv {

class Controls;
class Input;

class SdlGamepads {
  public:
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Returns whether the event was a gamepad's.
    bool handle(const SDL_Event& event, Controls& controls, Input& input);
    int connected() const { return static_cast<int>(open_.size()); }

  private:
    bool started_ = false;
    // By SDL's joystick instance id, which the gamepad keeps while it stays plugged in.
    std::map<int, _SDL_GameController*> open_;
};

}  // namespace kv
