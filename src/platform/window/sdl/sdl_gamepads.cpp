/*
 * Opens gamepads as SDL announces them and passes their buttons and sticks to the player's
 * controls. Open pads are kept by instance id, the same id that button, axis and removal events
 * carry and that the controls receive. Two lookup functions translate SDL's button and axis
 * numbers; whatever they do not know is dropped. A removed pad is first reported to the controls,
 * then closed and forgotten, and the destructor closes those that remain.
 */
#include "platform/window/sdl/sdl_gamepads.h"

#include <SDL.h>

#include <optional>

#include "platform/core/log.h"
#include "platform/input/controls.h"

namespace kv {
namespace {

std::optional<PadInput> padButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadInput::a;
        case SDL_CONTROLLER_BUTTON_B:
            return PadInput::b;
        case SDL_CONTROLLER_BUTTON_X:
            return PadInput::x;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadInput::y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadInput::back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadInput::start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadInput::leftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadInput::rightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadInput::leftStickPress;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadInput::rightStickPress;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadInput::dpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadInput::dpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadInput::dpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadInput::dpadRight;
        default:
            return std::nullopt;  // the guide button and the extras belong to the system
    }
}

// An axis without a counterpart gives an empty result, which handle() skips.
std::optional<PadAxis> padAxis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::leftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::leftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::rightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::rightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::leftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::rightTrigger;
        default:
            return std::nullopt;
    }
}

}  // namespace

SdlGamepads::SdlGamepads() {
    // SDL returns 0 on success. The result is kept so that the destructor gives back only a
    // subsystem that was started; a failure leaves the game running without gamepads.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) log(LogLevel::warn, "gamepads: SDL cannot start them: {}", SDL_GetError());
}

SdlGamepads::~SdlGamepads() {
    // The pads must be closed while the subsystem is still running, so this comes before the quit.
    for (const auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Returns true for every gamepad event type listed here, even when nothing came of it, and false
// for the rest, so the caller can tell which events belong to gamepads.
bool SdlGamepads::handle(const SDL_Event& event, Controls& controls, Input& input) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is the device's index here; every later event names its instance id.
            SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
            if (!pad) {
                log(LogLevel::warn, "gamepad {} cannot be opened: {}", event.cdevice.which,
                    SDL_GetError());
                // The pad is not stored, so its later removal finds no entry and is ignored.
                return true;
            }
            // The device index can shift as pads come and go, while the instance id stays with the
            // pad for as long as it is connected.
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (open_.count(id)) {
                SDL_GameControllerClose(pad);  // announced twice: SDL counts opens
                return true;
            }
            open_[id] = pad;
            // SDL may have no name for a pad and return null, which must not reach the log's
            // formatting.
            const char* name = SDL_GameControllerName(pad);
            log(LogLevel::info, "gamepad connected: {}", name ? name : "(no name)");
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto found = open_.find(event.cdevice.which);
            // Covers pads that could not be opened or were already removed.
            if (found == open_.end()) return true;
            // Comes before the erase, which would invalidate `found`, and gives the controls the
            // chance to drop what they hold for this pad.
            controls.padRemoved(found->first, input);
            SDL_GameControllerClose(found->second);
            open_.erase(found);
            log(LogLevel::info, "gamepad disconnected");
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // An unmapped button, such as the guide button, is still reported as handled.
            if (const auto button = padButton(event.cbutton.button))
                controls.padButton(event.cbutton.which, *button,
                                   event.type == SDL_CONTROLLERBUTTONDOWN, input);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Scales SDL's signed 16-bit value to a fraction: 32767 becomes 1, 16384 about 0.5,
            // and the lowest value, -32768, lands just below -1. Triggers run from 0 to 1. No dead
            // zone is applied here.
            if (const auto axis = padAxis(event.caxis.axis))
                controls.padAxis(event.caxis.which, *axis, event.caxis.value / 32767.0f, input);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace kv
