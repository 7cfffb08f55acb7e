// SDL events reach the game's input as touches and keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/controls.h"
#include "platform/input/input.h"
#include "platform/window/sdl/sdl_events.h"

namespace kv::test {
namespace {

// Finger positions arrive as fractions and are scaled by this size, while mouse positions are
// already in pixels. The expected finger positions below depend on it.
const Vec2 window{1280, 720};

// The braces zero the whole event, so fields a test does not set have a known value. SDL puts
// SDL_TOUCH_MOUSEID in which when it made the mouse event from a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// All fingers share one touch device, so the finger id is what tells them apart. SDL gives x and y
// from 0 to 1 across the window.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL sets repeat to non-zero when the system repeats a key that is being held.
SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlEvents, TheLeftMouseButtonIsTouchZero) {
    Input input;
    Controls controls;
    EXPECT_TRUE(
        translateSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), input, controls, window));
    // An assertion, since the lines below read through the pointer.
    ASSERT_NE(input.touch(0), nullptr);
    EXPECT_EQ(input.touch(0)->position, Vec2(100, 200));
    input.endFrame();
    translateSdlEvent(mouseMotion(110, 205), input, controls, window);
    EXPECT_EQ(input.touch(0)->phase, TouchPhase::moved);
    translateSdlEvent(mouseButton(SDL_MOUSEBUTTONUP, 120, 210), input, controls, window);
    EXPECT_EQ(input.touch(0)->phase, TouchPhase::ended);
    EXPECT_EQ(input.touch(0)->position, Vec2(120, 210));
    input.endFrame();

    // The button was released above, so motion has no touch to move and must not start one.
    translateSdlEvent(mouseMotion(300, 300), input, controls, window);
    EXPECT_EQ(input.touchCount(), 0) << "moving with no button down is no touch";
    EXPECT_FALSE(translateSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), input,
                                   controls, window));
    EXPECT_FALSE(translateSdlEvent(
        mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), input, controls,
        window))
        << "mouse events made from fingers would press twice";
    EXPECT_EQ(input.touchCount(), 0);
}

// Id 0 belongs to the mouse, so fingers start at 1. SDL's own ids can be any number, and the
// translation keeps a table from them to small ids that are reused after a lift.
TEST(SdlEvents, FingersGetTheLowestFreeIdsFromOne) {
    Input input;
    Controls controls;
    translateSdlEvent(finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f), input, controls, window);
    translateSdlEvent(finger(SDL_FINGERDOWN, 502, 0.1f, 0.1f), input, controls, window);
    ASSERT_NE(input.touch(1), nullptr);
    ASSERT_NE(input.touch(2), nullptr);
    // 0.5 * 1280 = 640 and 0.25 * 720 = 180.
    EXPECT_EQ(input.touch(1)->position, Vec2(640, 180)) << "fractions of the window";
    input.endFrame();
    translateSdlEvent(finger(SDL_FINGERMOTION, 502, 0.2f, 0.1f), input, controls, window);
    EXPECT_EQ(input.touch(2)->phase, TouchPhase::moved);
    translateSdlEvent(finger(SDL_FINGERUP, 501, 0.5f, 0.25f), input, controls, window);
    EXPECT_EQ(input.touch(1)->phase, TouchPhase::ended);
    // Closing the frame drops the ended touch 1 from the input before its id is handed out again.
    input.endFrame();
    // Finger 502 still holds id 2, so the newcomer gets 1, the lowest free one. Its place is 0.9 *
    // 1280 = 1152 and 0.9 * 720 = 648.
    translateSdlEvent(finger(SDL_FINGERDOWN, 503, 0.9f, 0.9f), input, controls, window);
    EXPECT_NE(input.touch(1), nullptr) << "the freed id is given again";
    EXPECT_EQ(input.touch(1)->position, Vec2(1152, 648));
    EXPECT_FALSE(translateSdlEvent(finger(SDL_FINGERUP, 999, 0, 0), input, controls, window))
        << "a finger never seen going down";
    // The two fingers still down are lifted so that no id remains taken at the end of the test.
    translateSdlEvent(finger(SDL_FINGERUP, 502, 0, 0), input, controls, window);
    translateSdlEvent(finger(SDL_FINGERUP, 503, 0, 0), input, controls, window);
}

// Keys pass through Controls first. A key bound to an action reaches the game under that action's
// key and not its own name, while an unbound key keeps its name.
TEST(SdlEvents, KeysByNameWithoutRepeats) {
    Input input;
    Controls controls;
    translateSdlEvent(key(SDL_KEYDOWN, SDLK_a), input, controls, window);
    translateSdlEvent(key(SDL_KEYDOWN, SDLK_F5), input, controls, window);
    EXPECT_TRUE(input.key("Left")) << "A leans back, which the game knows as Left";
    EXPECT_FALSE(input.key("A"));
    EXPECT_TRUE(input.keyDown("F5")) << "a key of no action reaches the game as itself";
    input.endFrame();
    translateSdlEvent(key(SDL_KEYUP, SDLK_F5), input, controls, window);
    // The repeat comes after the release on purpose. On a key still held, a repeat wrongly taken
    // as a press would leave no trace, because pressing a held key changes nothing.
    translateSdlEvent(key(SDL_KEYDOWN, SDLK_F5, 1), input, controls, window);
    EXPECT_FALSE(input.key("F5")) << "a repeat is not a new press";
    EXPECT_FALSE(input.keyDown("F5"));

    // The phone's key is turned into Escape, which is what backPressed watches.
    translateSdlEvent(key(SDL_KEYDOWN, SDLK_AC_BACK), input, controls, window);
    EXPECT_TRUE(input.backPressed()) << "the phone's back key";
}

TEST(SdlEvents, LosingFocusLetsGoOfEverything) {
    Input input;
    Controls controls;
    translateSdlEvent(key(SDL_KEYDOWN, SDLK_RIGHT), input, controls, window);
    translateSdlEvent(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f), input, controls, window);
    // The touch must be past its first frame, or its cancelled phase would show one frame later.
    input.endFrame();
    // After focus is lost the releases may go to another window, so without this a key could stay
    // held for good.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(translateSdlEvent(focus, input, controls, window));
    EXPECT_FALSE(input.key("Right"));
    EXPECT_EQ(input.touch(1)->phase, TouchPhase::cancelled);
    input.endFrame();
    // Finger 42 was never lifted. A newcomer gets id 1 just because losing focus emptied the
    // table; otherwise it would be given 2.
    translateSdlEvent(finger(SDL_FINGERDOWN, 43, 0.5f, 0.5f), input, controls, window);
    EXPECT_NE(input.touch(1), nullptr) << "the finger table starts again";
}

}  // namespace
}  // namespace kv::test
