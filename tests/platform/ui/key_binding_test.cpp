// Keys press buttons through the same path as fingers.
#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace kv::test {
namespace {

using Calls = std::vector<std::string>;

// The call list is never cleared, so each check compares the whole history and would also show an
// extra call.
TEST(UiKeyBinding, KeyDownPressesAndKeyUpReleasesAndClicks) {
    UiFixture f;
    f.input.pressKey("Left");
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left"}));
    EXPECT_TRUE(f.button("Canvas/Left").pressed());
    // A second key down without a key up between must not add a holder or call press again.
    f.input.pressKey("Left");  // the platform's key repeat
    f.frame();
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left"}));
    f.input.releaseKey("Left");
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left", "release Left", "click Left"}));
    EXPECT_FALSE(f.button("Canvas/Left").pressed());
}

// Each holder's up gives its own click while it is over the button, but release waits until the
// last holder lets go. The key up therefore gives a click alone, and the finger's up gives release
// and then click.
TEST(UiKeyBinding, KeyAndFingerHoldTheSameButtonTogether) {
    UiFixture f;
    f.input.pressKey("a");  // names compare without regard to case
    f.frame();
    f.input.touchDown(0, leftButton);
    f.frame();
    EXPECT_EQ(f.button("Canvas/Left").holders(), 2);
    f.input.releaseKey("A");
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left", "click Left"})) << "the finger still holds it";
    f.input.touchUp(0, leftButton);
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left", "click Left", "release Left", "click Left"}));
}

// Both keys go down before the same frame, yet press is called once. Left's key up clicks and
// leaves A holding the button, and A's key up brings the release.
TEST(UiKeyBinding, TwoKeysOnOneButtonEachHoldIt) {
    UiFixture f;
    f.input.pressKey("Left");
    f.input.pressKey("A");
    f.frame();
    f.input.releaseKey("Left");
    f.frame();
    EXPECT_TRUE(f.button("Canvas/Left").pressed());
    f.input.releaseKey("A");
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left", "click Left", "release Left", "click Left"}));
}

// Key down and up are both handled in the single frame, unlike a finger tap within one frame,
// whose release and click come a frame later.
TEST(UiKeyBinding, AKeyTappedWithinOneFrameClicks) {
    UiFixture f("levels.json");
    f.input.pressKey("Escape");
    f.input.releaseKey("Escape");
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"click Pause"}));
}

// Three states in turn: hidden, shown but not interactable, and hidden while held. The first two
// must leave the call list empty, since the last check compares everything from the start.
TEST(UiKeyBinding, KeysReachOnlyShownButtonsThatTakePresses) {
    UiFixture f;
    f.object("Canvas/Left").setActive(false);
    f.input.pressKey("Left");
    f.frame();
    f.input.releaseKey("Left");
    f.frame();
    EXPECT_TRUE(f.calls().empty()) << "hidden";

    f.object("Canvas/Left").setActive(true);
    f.button("Canvas/Left").interactable = false;
    f.input.pressKey("Left");
    f.frame();
    EXPECT_TRUE(f.calls().empty()) << "not interactable";
    // The key is let go before the button takes presses again, so the next pressKey is a fresh key
    // down and not a repeat.
    f.input.releaseKey("Left");
    f.frame();

    f.button("Canvas/Left").interactable = true;
    f.input.pressKey("Left");
    f.frame();
    // Hiding releases the held button, and showing it again does not press it although the key is
    // still down, because takesHeldInput is not set here.
    f.object("Canvas/Left").setActive(false);
    f.object("Canvas/Left").setActive(true);
    f.frame();
    f.input.releaseKey("Left");
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left", "release Left"}))
        << "hidden while held: released once, the later key up does nothing";
}

TEST(UiKeyBinding, CoversDoNotStopKeys) {
    // A key is not a pointer: covers only block pointers. A panel that must stop a
    // key hides its buttons.
    UiFixture f;
    // The same cover stops a finger on Left in the routing tests, while the key still gets
    // through.
    f.object("Canvas/Cover").setActive(true);
    f.input.pressKey("Left");
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left"}));
}

}  // namespace
}  // namespace kv::test
