/*
 * Routes SDL events into the game's input: mouse and fingers become touches, keys go through the
 * controls. A table shared by the helpers links each SDL finger to its touch id from the moment it
 * lands until it lifts, so movement and lifting reach the same touch. Losing window focus releases
 * everything and empties that table.
 */
#include "platform/window/sdl/sdl_events.h"

#include <SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/input/controls.h"
#include "platform/input/input.h"

namespace kv {
namespace {

// Fingers by SDL's (device, finger) id -> the touch ids the game sees: the lowest free from 1.
using FingerKey = std::pair<SDL_TouchID, SDL_FingerID>;
// Shared by all calls of translateSdlEvent(), since a finger's events arrive one at a time.
std::vector<std::pair<FingerKey, int>> fingers;

// If fingers 1 and 2 are down and 1 lifts, the next finger gets 1 while the other keeps 2. Id 0 is
// left to the mouse.
int fingerDown(FingerKey key) {
    int id = 1;
    while (
        std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers.emplace_back(key, id);
    return id;
}

int fingerId(FingerKey key) {
    for (const auto& [k, id] : fingers)
        if (k == key) return id;
    // Reached for a finger still down when focus loss cleared the table; its later events are then
    // ignored.
    return -1;
}

void fingerGone(FingerKey key) {
    std::erase_if(fingers, [&](const auto& f) { return f.first == key; });
}

Vec2 fingerPosition(const SDL_TouchFingerEvent& e, Vec2 windowSize) {
    // In a 1280 x 720 window, (0.5, 0.25) becomes (640, 180).
    return {e.x * windowSize.x, e.y * windowSize.y};
}

// The phone's back key is the game's Escape.
const char* keyName(SDL_Keycode key) {
    return key == SDLK_AC_BACK ? "Escape" : SDL_GetKeyName(key);
}

}  // namespace

bool translateSdlEvent(const SDL_Event& event, Input& input, Controls& controls, Vec2 windowSize) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto& e = event.button;
            // The finger behind a synthesised click already arrives as its own touch; accepting
            // both would press twice.
            if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return false;
            const Vec2 at{static_cast<float>(e.x), static_cast<float>(e.y)};
            if (event.type == SDL_MOUSEBUTTONDOWN)
                input.touchDown(0, at);
            else
                input.touchUp(0, at);
            return true;
        }
        case SDL_MOUSEMOTION: {
            const auto& e = event.motion;
            if (e.which == SDL_TOUCH_MOUSEID) return false;
            // Movement is forwarded whether or not the button is down.
            input.touchMove(0, {static_cast<float>(e.x), static_cast<float>(e.y)});
            return true;
        }
        case SDL_FINGERDOWN: {
            const auto& e = event.tfinger;
            input.touchDown(fingerDown({e.touchId, e.fingerId}), fingerPosition(e, windowSize));
            return true;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto& e = event.tfinger;
            const FingerKey key{e.touchId, e.fingerId};
            const int id = fingerId(key);
            if (id < 0) return false;
            if (event.type == SDL_FINGERMOTION) {
                input.touchMove(id, fingerPosition(e, windowSize));
            } else {
                input.touchUp(id, fingerPosition(e, windowSize));
                // Freed only after touchUp() has used the id, which the next finger may then take.
                fingerGone(key);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const auto& e = event.key;
            // A repeat counts as handled but presses nothing, so a held key goes down once.
            if (e.repeat) return true;
            const char* name = keyName(e.keysym.sym);
            // SDL gives an empty name to keys it has no name for, and the controls look keys up by
            // name.
            if (!name || !*name) return false;
            if (event.type == SDL_KEYDOWN)
                controls.keyDown(name, input);
            else
                controls.keyUp(name, input);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            // Keys and fingers let go while the window is away would otherwise stay held.
            controls.releaseAll(input);
            input.releaseAll();
            // Without this, the old entries would keep their ids taken and later events could move
            // touches already released.
            fingers.clear();
            return true;
        default:
            return false;
    }
}

}  // namespace kv
