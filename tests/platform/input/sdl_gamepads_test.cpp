// A gamepad plugged in, used and pulled out, through SDL's own virtual game controller.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/controls.h"
#include "platform/input/input.h"
#include "platform/window/sdl/sdl_gamepads.h"

namespace kv::test {
namespace {

// Polling also makes SDL gather device changes into events. Values set on the virtual stick
// therefore reach the game during this call and not when they are set.
void pump(SdlGamepads& gamepads, Controls& controls, Input& input) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) gamepads.handle(event, controls, input);
}

TEST(SdlGamepads, AHotPluggedGamepadDrivesTheGameKeysUntilItIsPulledOut) {
    SdlGamepads gamepads;
    Input input;
    Controls controls;
    // Events from devices already present are handled first, so the count below is a true starting
    // point. A real gamepad plugged into the machine fails the test here.
    pump(gamepads, controls, input);
    ASSERT_EQ(gamepads.connected(), 0);

    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // Attaching just announces the device. The gamepad code opens it while handling that event,
    // and SDL_JoystickFromInstanceID finds opened joysticks alone.
    pump(gamepads, controls, input);
    ASSERT_EQ(gamepads.connected(), 1);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);

    // 32767 is the top of SDL's axis range, a trigger pulled all the way.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    pump(gamepads, controls, input);
    EXPECT_TRUE(input.key("Up")) << "the right trigger throttles";
    EXPECT_TRUE(input.key("Escape")) << "Start pauses";
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 0);
    pump(gamepads, controls, input);
    EXPECT_FALSE(input.key("Escape"));

    // The trigger is still down, so no release precedes the removal and Up has to be let go by the
    // removal itself.
    SDL_JoystickDetachVirtual(device);
    pump(gamepads, controls, input);
    EXPECT_EQ(gamepads.connected(), 0);
    EXPECT_FALSE(input.key("Up")) << "pulled out with the trigger down";
}

}  // namespace
}  // namespace kv::test
