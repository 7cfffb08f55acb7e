// The player's controls: keys and gamepad inputs reach the game as the game keys of their actions.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/controls.h"
#include "platform/input/input.h"

namespace kv::test {
namespace {

// Records what reaches Input, as a ride recorder would see it.
class SeenEvents : public InputTap {
  public:
    // Returns true so that the event still goes on to Input; the tap records and changes nothing.
    bool admit(const InputEvent& event) override {
        events.push_back(event);
        return true;
    }
    std::vector<InputEvent> events;
};

InputEvent down(const char* key) {
    return InputEvent::ofKey(InputEvent::Kind::keyDown, key);
}
InputEvent up(const char* key) {
    return InputEvent::ofKey(InputEvent::Kind::keyUp, key);
}

TEST(Controls, EachDefaultGamepadInputHoldsItsActionsGameKey) {
    struct Case {
        PadInput button;
        const char* gameKey;
    };
    for (const Case& c : std::vector<Case>{{PadInput::dpadLeft, "Left"},
                                           {PadInput::dpadRight, "Right"},
                                           {PadInput::start, "Escape"},
                                           {PadInput::a, "R"},
                                           {PadInput::b, "Return"}}) {
        // New for each case, so no key held in one can satisfy the next.
        Input input;
        Controls controls;
        controls.padButton(0, c.button, true, input);
        EXPECT_TRUE(input.key(c.gameKey)) << padInputName(c.button);
        controls.padButton(0, c.button, false, input);
        EXPECT_FALSE(input.key(c.gameKey)) << padInputName(c.button);
    }
}

// Pressing and letting go have different thresholds: a press needs more than 0.45, and once
// pressed the key stays down at 0.4 and is released by 0.1.
TEST(Controls, SticksAndTriggersPressPastHalfWayAndLetGoNearRest) {
    struct Case {
        PadAxis axis;
        float pushed;
        const char* gameKey;
    };
    for (const Case& c : std::vector<Case>{{PadAxis::rightTrigger, 1.0f, "Up"},
                                           {PadAxis::leftTrigger, 0.8f, "Down"},
                                           {PadAxis::leftX, -0.9f, "Left"},
                                           {PadAxis::leftX, 0.7f, "Right"}}) {
        Input input;
        Controls controls;
        // Keeps the smaller pushes on the side being tested: for leftX at -0.9 they are -0.45,
        // -0.4 and -0.1.
        const float sign = c.pushed < 0 ? -1.0f : 1.0f;
        controls.padAxis(3, c.axis, sign * 0.45f, input);
        EXPECT_FALSE(input.key(c.gameKey)) << c.gameKey << ": not yet half way";
        controls.padAxis(3, c.axis, c.pushed, input);
        EXPECT_TRUE(input.key(c.gameKey)) << c.gameKey;
        // Less than the 0.45 that did not press the key, yet enough to keep it down. With a single
        // threshold a stick resting near it would press and release over and over.
        controls.padAxis(3, c.axis, sign * 0.4f, input);
        EXPECT_TRUE(input.key(c.gameKey)) << c.gameKey << ": a trembling stick holds on";
        controls.padAxis(3, c.axis, sign * 0.1f, input);
        EXPECT_FALSE(input.key(c.gameKey)) << c.gameKey;
    }
}

TEST(Controls, ManyHoldersOfOneActionPressItsGameKeyOnce) {
    Input input;
    SeenEvents seen;
    input.setTap(&seen);
    Controls controls;
    controls.keyDown("W", input);
    // The throttle is already held by W, so this second holder must not send another key down.
    controls.padAxis(0, PadAxis::rightTrigger, 1.0f, input);
    controls.keyUp("W", input);
    EXPECT_TRUE(input.key("Up")) << "the trigger still holds the throttle";
    controls.padAxis(0, PadAxis::rightTrigger, 0.0f, input);
    EXPECT_FALSE(input.key("Up"));
    // Three inputs changed hands, but Input sees one press at the first holder and one release at
    // the last.
    EXPECT_EQ(seen.events, (std::vector<InputEvent>{down("Up"), up("Up")}))
        << "a ride keeps the game keys only";
}

TEST(Controls, AnUnpluggedGamepadLetsGoOfWhatItHeld) {
    Input input;
    Controls controls;
    // Gamepad 1 holds one action by an axis and one by a button, since removal has to release both
    // kinds while leaving gamepad 2 alone.
    controls.padAxis(1, PadAxis::rightTrigger, 1.0f, input);
    controls.padButton(1, PadInput::dpadLeft, true, input);
    controls.padButton(2, PadInput::dpadRight, true, input);
    controls.padRemoved(1, input);
    EXPECT_FALSE(input.key("Up"));
    EXPECT_FALSE(input.key("Left"));
    EXPECT_TRUE(input.key("Right")) << "the other gamepad is still there";
}

TEST(Controls, KeysOfNoActionPassThroughAndTheGamesOwnKeysFollowTheirAction) {
    Input input;
    Controls controls;
    // F5 is bound to no action, so it arrives under its own name.
    controls.keyDown("F5", input);
    EXPECT_TRUE(input.keyDown("F5"));
    controls.keyUp("F5", input);
    EXPECT_FALSE(input.key("F5"));

    ControlMap moved = defaultControls();
    // Replaces the whole list, so W, Up and the trigger all stop being throttle.
    moved.of(Action::throttle) = {"I"};
    controls.setBindings(moved);
    // Neither key is bound any more, but they do not pass through as F5 does. Up is also the
    // throttle's game key, so letting it through would work the throttle despite the new binding.
    controls.keyDown("W", input);
    controls.keyDown("Up", input);
    EXPECT_FALSE(input.key("W")) << "W's own button would still throttle";
    EXPECT_FALSE(input.key("Up"));
    // The game still sees Up: bindings change which button is pressed, not the key the game reads.
    controls.keyDown("I", input);
    EXPECT_TRUE(input.key("Up"));
}

// Controls whose changes are counted, feeding an Input whose events are kept.
struct RebindTest : ::testing::Test {
    // The body runs once all members exist, so the tap and the counter are ready before any event
    // or change can reach them.
    RebindTest() {
        input.setTap(&seen);
        controls.setChangeListener([&](const Controls&) { ++changes; });
    }
    Input input;
    SeenEvents seen;
    Controls controls;
    int changes = 0;
};

TEST_F(RebindTest, TheNextPressIsTakenForTheActionAndFromEveryOtherAction) {
    controls.beginRebind(Action::brake);
    EXPECT_EQ(controls.rebinding(), Action::brake);
    controls.keyDown("W", input);
    // The release is swallowed along with the press; otherwise the game would get a key up with no
    // key down before it.
    controls.keyUp("W", input);
    EXPECT_TRUE(seen.events.empty()) << "the press that rebinds reaches nothing";
    EXPECT_EQ(controls.rebinding(), std::nullopt);
    // One change is reported, though both brake and throttle were altered.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(controls.bindings().of(Action::brake),
              (std::vector<std::string>{"W", "pad:left-trigger"}))
        << "a key replaces the keys and keeps the gamepad's";
    // W is taken away from throttle, which keeps its other key and its trigger, so one button
    // never works two actions.
    EXPECT_EQ(controls.bindings().of(Action::throttle),
              (std::vector<std::string>{"Up", "pad:right-trigger"}));
    controls.keyDown("W", input);
    EXPECT_TRUE(input.key("Down"));
    EXPECT_FALSE(input.key("Up"));
    controls.keyUp("W", input);

    controls.beginRebind(Action::pause);
    controls.padButton(0, PadInput::y, true, input);
    EXPECT_EQ(controls.bindings().of(Action::pause),
              (std::vector<std::string>{"Escape", "P", "pad:y"}))
        << "a gamepad input replaces the gamepad's and keeps the keys";
    // The button now belongs to pause, but the press that bound it was never passed on, so Escape
    // is not down.
    controls.padButton(0, PadInput::y, false, input);
    EXPECT_FALSE(input.key("Escape"));

    controls.resetToDefaults(input);
    EXPECT_EQ(controls.bindings(), defaultControls());
    // Two rebinds and the reset, one change each.
    EXPECT_EQ(changes, 3);
}

// While a rebind waits, Escape is the way out and cannot itself be chosen; the bindings and the
// change count stay as they were.
TEST_F(RebindTest, EscapeEndsTheWaitAndBindsNothing) {
    controls.beginRebind(Action::brake);
    controls.keyDown("Escape", input);
    // This release belongs to the press that ended the wait, so it is kept from the game too.
    controls.keyUp("Escape", input);
    EXPECT_EQ(controls.rebinding(), std::nullopt);
    EXPECT_TRUE(seen.events.empty()) << "nor does it pause the game";
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(controls.bindings(), defaultControls());
    controls.keyDown("Escape", input);
    EXPECT_TRUE(input.key("Escape")) << "after the wait Escape pauses again";
}

TEST(Controls, ARebindLetsGoOfWhatWasHeld) {
    Input input;
    Controls controls;
    // Throttle is held down as the rebind of another action begins, and its key up comes only
    // after the rebind is done.
    controls.keyDown("Up", input);
    controls.beginRebind(Action::restart);
    controls.keyDown("T", input);
    EXPECT_FALSE(input.key("Up")) << "no throttle stuck on";
    controls.keyUp("Up", input);
    EXPECT_FALSE(input.keyUp("Up") && input.key("Up"));
}

TEST(ControlMap, BindingNamesAreKeysOrGamepadInputs) {
    struct Case {
        const char* binding;
        bool good;
    };
    // Letter case does not matter, as "w" and "PAD:Start" show. After "pad:" there must be the
    // full name of an input, so a bare "trigger" is refused.
    for (const Case& c : std::vector<Case>{{"Up", true},
                                           {"w", true},
                                           {"F5", true},
                                           {"pad:right-trigger", true},
                                           {"PAD:Start", true},
                                           {"pad:", false},
                                           {"pad:trigger", false},
                                           {"Lft", false},
                                           {"", false}}) {
        // bindingProblem gives something only for a bad name, so an empty result means the binding
        // is good.
        EXPECT_EQ(!bindingProblem(c.binding), c.good) << c.binding;
    }
    // The name must match with its hyphen; one that fits no action gives nullopt.
    EXPECT_EQ(actionNamed("lean-back"), Action::leanBack);
    EXPECT_EQ(actionNamed("leanback"), std::nullopt);
}

}  // namespace
}  // namespace kv::test
