// Turns SDL's mouse, finger, keyboard and window-focus events into kv::Input calls.
// The mouse is touch 0 (left button); fingers get the lowest free id from 1 up
// while they last. Mouse events SDL synthesises from fingers are skipped, and so
// are key repeats. Keys go through the player's controls, which press the game's keys.
#pragma once

#include "platform/core/math.h"

union SDL_Event;

namespace kv {

class Controls;
class Input;

// `windowSize` is the window size in SDL window coordinates (finger positions
// arrive as 0..1 fractions of it). Returns whether the event was an input event.
bool translateSdlEvent(const SDL_Event& event, Input& input, Controls& controls, Vec2 windowSize);

}  // namespace kv
