// Hold controls (the driving buttons): a key or finger already down when the button takes
// presses again presses it then; other buttons wait for input that goes down.
#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace kv::test {
namespace {

using Calls = std::vector<std::string>;

// The two flags give four cases: key or finger, each going down either before the button is hidden
// or while it is away.
struct Held {
    const char* name;
    bool byFinger;
    bool downWhileHidden;  // else down before the button was hidden
};

// The tests differ in whether Left takes held input; the input and its timing come from the
// parameter.
class UiHoldControl : public ::testing::TestWithParam<Held> {
  protected:
    void down() {
        if (GetParam().byFinger)
            f.input.touchDown(3, leftButton);
        else
            f.input.pressKey("A");
    }
    // The finger lifts where it went down, over Left, so its up can count as a click there if the
    // button holds it by then.
    void up() {
        if (GetParam().byFinger)
            f.input.touchUp(3, leftButton);
        else
            f.input.releaseKey("A");
    }
    // Held through a hiding of the button, which then comes back.
    void holdThroughAHiding() {
        // The frame after this delivers the early press, so hiding then has a held button to
        // release. In the other cases that frame passes idle and the input goes down once the
        // button is away.
        if (!GetParam().downWhileHidden) down();
        f.frame();
        f.object("Canvas/Left").setActive(false);
        f.frame();
        if (GetParam().downWhileHidden) down();
        f.frame();
        // Held input is picked up by the frame that follows, not asserted at the moment the object
        // is shown again.
        f.object("Canvas/Left").setActive(true);
        f.frame();
    }

    UiFixture f;
};

TEST_P(UiHoldControl, InputHeldWhenItComesBackPressesIt) {
    f.button("Canvas/Left").takesHeldInput = true;
    holdThroughAHiding();
    EXPECT_TRUE(f.button("Canvas/Left").pressed());
    f.frame();
    up();
    f.frame();
    // Hiding ends the first press with a release and no click. Coming back starts a second press,
    // and the lift ends that one with release and click, which makes five calls.
    const Calls pressedBefore{"press Left", "release Left", "press Left", "release Left",
                              "click Left"};
    const Calls pressedWhileHidden{"press Left", "release Left", "click Left"};
    EXPECT_EQ(f.calls(), GetParam().downWhileHidden ? pressedWhileHidden : pressedBefore)
        << "pressed once as it came back, released and clicked as the input lifts";
}

// Without takesHeldInput the same steps leave the returned button alone. The press was already
// ended by the hiding, so the later up adds neither release nor click, and input that went down
// while it was hidden yields no calls at all.
TEST_P(UiHoldControl, AnOrdinaryButtonWaitsForInputGoingDown) {
    holdThroughAHiding();
    up();
    f.frame();
    EXPECT_FALSE(f.button("Canvas/Left").pressed());
    const Calls pressedBefore{"press Left", "release Left"};
    EXPECT_EQ(f.calls(), GetParam().downWhileHidden ? Calls{} : pressedBefore);
}

INSTANTIATE_TEST_SUITE_P(Input, UiHoldControl,
                         ::testing::Values(Held{"key", false, false},
                                           Held{"keyDownWhileHidden", false, true},
                                           Held{"finger", true, false},
                                           Held{"fingerDownWhileHidden", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiHoldControlShown, AFingerSlidingOntoItOrAKeyHeldForAnotherPressesNothing) {
    UiFixture f;
    f.button("Canvas/Left").takesHeldInput = true;
    f.frame();
    // The finger starts off the button, so sliding onto it later is a move and not a press.
    f.input.touchDown(0, emptySpot);
    f.input.pressKey("Space");
    f.frame();
    f.input.touchMove(0, leftButton);
    f.frame();
    f.frame();
    EXPECT_TRUE(f.calls().empty()) << "it was shown all along";
    // Both calls happen between two frames, and the button must still count as having come back.
    // Finger 0 now rests on it and presses it; Space is still held too but adds no press.
    f.object("Canvas/Left").setActive(false);
    f.object("Canvas/Left").setActive(true);
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left"})) << "the finger resting on it as it comes back";
}

}  // namespace
}  // namespace kv::test
