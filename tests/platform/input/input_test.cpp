// The input state: touch phases across frames, keys by name, axes and the rest.
#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace kv::test {
namespace {

// A touch that is not there fails the expectation without stopping the test, and the fallback
// phase avoids reading through null. A case that expects cancelled would match that fallback, so
// there the null check alone reports the missing touch.
TouchPhase phaseOf(const Input& input, int id) {
    const Touch* t = input.touch(id);
    EXPECT_NE(t, nullptr) << "touch " << id;
    return t ? t->phase : TouchPhase::cancelled;
}

TEST(Input, TouchPhasesAgeFrameByFrame) {
    Input input;
    input.touchDown(3, {10, 20});
    EXPECT_EQ(phaseOf(input, 3), TouchPhase::began);
    EXPECT_EQ(input.touchCount(), 1);
    // Phases age here and not with time: until endFrame runs, a new touch keeps reporting began.
    input.endFrame();
    EXPECT_EQ(phaseOf(input, 3), TouchPhase::stationary);

    input.touchMove(3, {15, 26});
    EXPECT_EQ(phaseOf(input, 3), TouchPhase::moved);
    // The delta is counted from where the frame started: (10, 20) to (15, 26) gives (5, 6), the
    // second move adds (1, 1), so the sum is (6, 7) and not just the last move.
    input.touchMove(3, {16, 27});
    EXPECT_EQ(input.touch(3)->delta, Vec2(6, 7)) << "moves within a frame add up";
    EXPECT_EQ(input.touch(3)->position, Vec2(16, 27));
    // With no further event, ending the frame alone turns moved back into stationary and clears
    // the delta, while the position stays.
    input.endFrame();
    EXPECT_EQ(phaseOf(input, 3), TouchPhase::stationary);
    EXPECT_EQ(input.touch(3)->delta, Vec2(0, 0));

    input.touchUp(3, {18, 27});
    EXPECT_EQ(phaseOf(input, 3), TouchPhase::ended);
    EXPECT_EQ(input.touch(3)->position, Vec2(18, 27));
    // A lifted touch stays readable for the rest of its last frame, so that code polling once a
    // frame can see the end. It is removed when that frame closes.
    input.endFrame();
    EXPECT_EQ(input.touch(3), nullptr) << "an ended touch is gone the next frame";
    EXPECT_EQ(input.touchCount(), 0);
}

// When down and up arrive between two polls, the end is held back one frame. The first frame shows
// began, the next shows ended or cancelled, and the touch is gone after that, so a quick tap is
// never lost.
TEST(Input, ATouchThatBeginsAndEndsInOneFrameShowsBothPhasesInTurn) {
    struct Case {
        const char* what;
        bool cancel;
        TouchPhase second;
    };
    for (const Case& c : {Case{"lifted", false, TouchPhase::ended},
                          Case{"cancelled", true, TouchPhase::cancelled}}) {
        Input input;
        input.touchDown(1, {5, 5});
        // A move in the frame the touch began must not turn the phase into moved, or the game
        // would miss the beginning.
        input.touchMove(1, {7, 5});
        if (c.cancel)
            input.touchCancel(1);
        else
            input.touchUp(1, {9, 5});
        EXPECT_EQ(phaseOf(input, 1), TouchPhase::began) << c.what;
        input.endFrame();
        EXPECT_EQ(phaseOf(input, 1), c.second) << c.what;
        // A cancel carries no position, so the held-back position is checked just for the lift,
        // which came at (9, 5).
        if (!c.cancel) {
            EXPECT_EQ(input.touch(1)->position, Vec2(9, 5));
        }
        input.endFrame();
        EXPECT_EQ(input.touch(1), nullptr) << c.what;
    }
}

TEST(Input, SeveralTouchesUnlessMultiTouchIsOff) {
    Input input;
    input.touchDown(0, {1, 1});
    input.touchDown(1, {2, 2});
    input.touchDown(1, {3, 3});  // the same finger again: ignored
    EXPECT_EQ(input.touchCount(), 2);
    EXPECT_TRUE(input.multiTouchEnabled());

    // With multi-touch off, a second finger is refused while the first is still listed. It is not
    // queued either: finger 1 has to go down again to count.
    Input single;
    single.setMultiTouchEnabled(false);
    single.touchDown(0, {1, 1});
    single.touchDown(1, {2, 2});
    EXPECT_EQ(single.touchCount(), 1);
    single.touchUp(0, {1, 1});
    // Two frames are needed because touch 0 went down and up in the same one: the first endFrame
    // brings its ended phase, the second removes it. After just one it would still be listed.
    single.endFrame();
    single.endFrame();
    single.touchDown(1, {2, 2});
    EXPECT_EQ(single.touchCount(), 1) << "a new touch once the first is gone";
    EXPECT_EQ(single.touches().front().id, 1);
}

TEST(Input, KeysAreHeldAndWentDownOrUpForOneFrame) {
    Input input;
    input.pressKey("F5");
    EXPECT_TRUE(input.key("F5"));
    EXPECT_TRUE(input.keyDown("f5")) << "names compare without regard to case";
    EXPECT_FALSE(input.keyUp("F5"));
    // Ending the frame clears the "went down" mark but leaves the key held, which is why key and
    // keyDown differ from here on.
    input.endFrame();
    input.pressKey("F5");  // held: no second "went down"
    EXPECT_TRUE(input.key("F5"));
    EXPECT_FALSE(input.keyDown("F5"));
    input.releaseKey("F5");
    EXPECT_FALSE(input.key("F5"));
    EXPECT_TRUE(input.keyUp("F5"));
    input.endFrame();
    EXPECT_FALSE(input.keyUp("F5"));
    input.releaseKey("F5");
    EXPECT_FALSE(input.keyUp("F5")) << "releasing a key that is up does nothing";
    EXPECT_FALSE(input.key("Space")) << "a key never touched";

    // A tap within one frame leaves both marks set although the key is already up. Code that asks
    // key() alone would miss it, so one-shot actions should ask keyDown.
    input.pressKey("Space");
    input.releaseKey("Space");
    EXPECT_TRUE(input.keyDown("Space"));
    EXPECT_TRUE(input.keyUp("Space"));
    EXPECT_FALSE(input.key("Space"));
}

TEST(Input, BackKeyIsEscapeGoingDown) {
    Input input;
    EXPECT_FALSE(input.backPressed());
    input.pressKey("Escape");
    EXPECT_TRUE(input.backPressed());
    input.endFrame();
    EXPECT_FALSE(input.backPressed()) << "only in the frame it went down";
}

// Keys stay held until released, so every row gets a fresh Input and nothing carries over from the
// row before.
TEST(Input, RawAxesFromArrowsAndLetters) {
    struct Case {
        std::vector<const char*> held;
        float horizontal, vertical;
    };
    // Two keys for the same direction count once, so Left with A gives -1 and not -2. Opposite
    // keys cancel even across the two sets: W is +1, Down is -1, the sum is 0.
    const Case cases[] = {
        {{}, 0, 0},
        {{"Right"}, 1, 0},
        {{"A"}, -1, 0},
        {{"Up", "D"}, 1, 1},
        {{"Left", "Right"}, 0, 0},
        {{"S"}, 0, -1},
        {{"W", "Down"}, 0, 0},
        {{"Left", "A"}, -1, 0},
    };
    for (const Case& c : cases) {
        Input input;
        std::string names;
        for (const char* key : c.held) {
            input.pressKey(key);
            names += std::string(key) + " ";
        }
        EXPECT_EQ(input.axisRaw(Axis::horizontal), c.horizontal) << names;
        EXPECT_EQ(input.axisRaw(Axis::vertical), c.vertical) << names;
    }
}

TEST(Input, ReleaseAllLetsGoOfKeysAndCancelsTouches) {
    Input input;
    input.pressKey("Left");
    input.touchDown(0, {1, 1});
    // The frame is closed first so that the touch is past began. Otherwise its cancelled phase
    // would be held back until the next frame and the check below would see began.
    input.endFrame();
    input.releaseAll();
    EXPECT_FALSE(input.key("Left"));
    EXPECT_TRUE(input.keyUp("Left"));
    EXPECT_EQ(phaseOf(input, 0), TouchPhase::cancelled);
}

TEST(Input, DesktopDefaults) {
    Input input;
    EXPECT_EQ(input.acceleration(), Vec3(0, 0, 0));
    EXPECT_EQ(input.orientation(), ScreenOrientation::landscapeLeft);
    input.setAcceleration({0.1f, -1, 0});
    input.setOrientation(ScreenOrientation::landscapeRight);
    EXPECT_EQ(input.acceleration(), Vec3(0.1f, -1, 0));
    EXPECT_EQ(input.orientation(), ScreenOrientation::landscapeRight);
}

// Case does not matter, but the whole name must match: F55 and Spacebar are refused although each
// starts with a known name.
TEST(Input, KnownKeyNames) {
    for (const char* name : {"Left", "right", "A", "z", "Space", "Escape", "F5", "Return", "1"})
        EXPECT_TRUE(isKnownKeyName(name)) << name;
    for (const char* name : {"", "Lft", "F55", "Spacebar"})
        EXPECT_FALSE(isKnownKeyName(name)) << name;
}

TEST(Input, TheCurrentInputIsReplaceable) {
    Input mine;
    // The pointer is used, not a copy: Q is pressed on mine after this call and still shows
    // through input(). Since mine is a local, it has to be taken out again before the test
    // returns.
    setInput(&mine);
    mine.pressKey("Q");
    EXPECT_TRUE(input().key("Q"));
    setInput(nullptr);
    EXPECT_FALSE(input().key("Q")) << "back to the built-in input";
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// Keeps what it sees; drops it all while closed.
class KeepingTap : public InputTap {
  public:
    // The event is recorded before the answer is given, so seen also holds those that were
    // dropped. Returning true lets the event through to the input.
    bool admit(const InputEvent& event) override {
        seen.push_back(event);
        return open;
    }
    std::vector<InputEvent> seen;
    bool open = true;
};

TEST(Input, ATapSeesEveryEventFedAndMayDropIt) {
    Input input;
    KeepingTap tap;
    input.setTap(&tap);
    input.touchDown(2, {5, 6});
    input.pressKey("Left");
    input.setAcceleration({0.5f, 0, 0});
    input.releaseAll();  // as each key let go and each touch cancelled
    using Kind = InputEvent::Kind;
    // The order matters: releaseAll lets go of keys before it cancels touches, and its events pass
    // the tap like those fed from outside.
    const std::vector<InputEvent> expected = {
        InputEvent::ofTouch(Kind::touchDown, 2, {5, 6}), InputEvent::ofKey(Kind::keyDown, "Left"),
        InputEvent::ofTilt({0.5f, 0, 0}), InputEvent::ofKey(Kind::keyUp, "left"),
        InputEvent::ofTouch(Kind::touchCancel, 2)};
    EXPECT_EQ(tap.seen, expected);

    tap.open = false;
    input.endFrame();
    input.feed(InputEvent::ofKey(Kind::keyDown, "Right"));
    input.touchDown(3, {1, 1});
    EXPECT_FALSE(input.key("Right"));
    EXPECT_EQ(input.touch(3), nullptr);
    // The tap is declared after the input and so is destroyed first. Detaching it here keeps the
    // input from holding a dead pointer.
    input.setTap(nullptr);
}

// The held kinds set state without an edge: the key is down but did not go down, and the touch
// starts as stationary instead of began. Letting go later is an ordinary release with its own
// edge.
TEST(Input, WhatWasHeldBeforeIsHeldWithoutGoingDown) {
    Input input;
    input.feed(InputEvent::ofKey(InputEvent::Kind::keyHeld, "Up"));
    input.feed(InputEvent::ofTouch(InputEvent::Kind::touchHeld, 4, {10, 20}));
    EXPECT_TRUE(input.key("Up"));
    EXPECT_FALSE(input.keyDown("Up"));
    EXPECT_FALSE(input.keysChanged());
    ASSERT_NE(input.touch(4), nullptr);
    EXPECT_EQ(input.touch(4)->phase, TouchPhase::stationary);
    // Names are kept in lower case, so "Up" comes back as "up".
    EXPECT_EQ(input.heldKeys(), std::vector<std::string>{"up"});
    input.releaseKey("Up");
    EXPECT_TRUE(input.keyUp("Up"));
}

}  // namespace
}  // namespace kv::test
