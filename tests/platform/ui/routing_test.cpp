// Pointer routing: which button a press reaches, and which bindings it calls when.
#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"
#include "platform/window/headless/headless_platform.h"

namespace kv::test {
namespace {

using Calls = std::vector<std::string>;

// Input is queued by touchDown and touchUp and turned into calls by the next frame, so each check
// follows a frame.
TEST(UiRouting, TapCallsPressReleaseAndClickOnceEach) {
    UiFixture f;
    f.input.touchDown(0, leftButton);
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left"}));
    EXPECT_TRUE(f.button("Canvas/Left").pressed());
    f.frame();
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left"})) << "holding still presses once";
    f.input.touchUp(0, leftButton);
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left", "release Left", "click Left"}));
    EXPECT_FALSE(f.button("Canvas/Left").pressed());
    f.frame();
    EXPECT_EQ(f.calls().size(), 3u);
}

// Each row taps one point and lists the full set of calls expected from it; an empty list means
// that no button reacted.
TEST(UiRouting, WhatAPressReaches) {
    struct Case {
        const char* what;
        Vec2 at;
        const char* show;  // an object to show first, or null
        const char* hide;  // an object to hide first, or null
        Calls expected;
    };
    const Case cases[] = {
        {"the button under the finger",
         rightButton,
         nullptr,
         nullptr,
         {"press Right", "release Right", "click Right"}},
        {"a label on a button lets the press through to it",
         {30, 510},
         nullptr,
         nullptr,
         {"press Left", "release Left", "click Left"}},
        {"an icon image on a button passes the press to its button",
         leftButton,
         nullptr,
         nullptr,
         {"press Left", "release Left", "click Left"}},
        {"a full-screen cover blocks the button under it", leftButton, "Canvas/Cover", nullptr, {}},
        {"a button that is not interactable ignores pointers", lockedButton, nullptr, nullptr, {}},
        {"a button on a hidden object ignores pointers", hiddenButton, nullptr, nullptr, {}},
        {"a button whose panel is hidden ignores pointers", leftButton, nullptr, "Canvas/Left", {}},
        {"a shown button takes presses", hiddenButton, "Canvas/Hidden", nullptr, {"click Hidden"}},
        {"nothing there", emptySpot, nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        // A new fixture for each row keeps one row's shown or hidden objects and recorded calls
        // out of the next.
        UiFixture f;
        if (c.show) f.object(c.show).setActive(true);
        if (c.hide) f.object(c.hide).setActive(false);
        f.tap(0, c.at);
        EXPECT_EQ(f.calls(), c.expected) << c.what;
    }
}

TEST(UiRouting, DisabledButtonComponentNeitherTakesNorBlocksPresses) {
    UiFixture f;
    f.button("Canvas/Left").setEnabled(false);
    // The image on the same object could stop the pointer by itself, so it is told not to block;
    // what remains under test is the disabled button.
    f.object("Canvas/Left").getComponent<ui::Image>()->blocksPointers = false;
    f.tap(0, leftButton);
    EXPECT_TRUE(f.calls().empty());
    EXPECT_EQ(f.ui.buttonAt(leftButton), nullptr);
}

// Each pointer id keeps its own held button, so the up of pointer 1 must touch Right alone.
TEST(UiRouting, TwoPointersHoldTwoButtonsAtOnce) {
    UiFixture f;
    f.input.touchDown(0, leftButton);
    f.input.touchDown(1, rightButton);
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left", "press Right"}));
    EXPECT_TRUE(f.button("Canvas/Left").pressed());
    EXPECT_TRUE(f.button("Canvas/Right").pressed());

    f.input.touchUp(1, rightButton);
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left", "press Right", "release Right", "click Right"}));
    EXPECT_TRUE(f.button("Canvas/Left").pressed()) << "releasing one leaves the other held";

    f.input.touchUp(0, leftButton);
    f.frame();
    EXPECT_EQ(f.calls().back(), "click Left");
    // Two presses, then release and click for each button, make six.
    EXPECT_EQ(f.calls().size(), 6u);
}

// The button counts its holders: press comes when the count leaves 0 and release when it returns
// to 0, while each up over the button clicks. With two fingers that gives one press, one release
// and two clicks.
TEST(UiRouting, TwoPointersOnOneButtonPressOnceAndReleaseWithTheLast) {
    UiFixture f;
    f.input.touchDown(0, leftButton);
    f.frame();
    // The second finger lands 30 to the side of the first, still on Left, as the holder count of 2
    // below confirms.
    f.input.touchDown(1, leftButton + Vec2(30, 0));
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left"}));
    EXPECT_EQ(f.button("Canvas/Left").holders(), 2);
    f.input.touchUp(0, leftButton);
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left", "click Left"})) << "still held by the second finger";
    f.input.touchUp(1, leftButton);
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left", "click Left", "release Left", "click Left"}));
}

// A pointer stays tied to the button it went down on, wherever it moves. The up releases that
// button, and clicks it only if the pointer is over it at that moment.
TEST(UiRouting, APressThatLeavesTheButtonReleasesItWithoutAClick) {
    UiFixture f;
    f.input.touchDown(0, leftButton);
    f.frame();
    f.input.touchMove(0, emptySpot);
    f.frame();
    EXPECT_TRUE(f.button("Canvas/Left").pressed()) << "dragging off keeps the press";
    f.input.touchMove(0, rightButton);
    f.frame();
    f.input.touchUp(0, rightButton);
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left", "release Left"}))
        << "the up over another button neither clicks it nor this one";
}

TEST(UiRouting, ACancelledTouchReleasesWithoutAClick) {
    UiFixture f;
    f.input.touchDown(0, leftButton);
    f.frame();
    // The touch is ended without an up over the button, so the held button gets its release but no
    // click.
    f.input.releaseAll();  // the window lost focus
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left", "release Left"}));
}

// When down and up arrive together, the up is held over to the second frame, so the button is seen
// as pressed for a whole frame between them.
TEST(UiRouting, ATapWithinOneFrameStillPressesThenClicks) {
    UiFixture f;
    f.input.touchDown(0, rightButton);
    f.input.touchUp(0, rightButton);
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Right"}));
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Right", "release Right", "click Right"}));
}

TEST(UiRouting, HidingAHeldButtonReleasesItOnceAndTheLaterUpDoesNothing) {
    UiFixture f;
    f.input.touchDown(0, leftButton);
    f.frame();
    f.object("Canvas/Left").setActive(false);
    // Checked with no frame in between: the release is called from within setActive, so game code
    // that set a flag on press has it cleared at once.
    EXPECT_EQ(f.calls(), (Calls{"press Left", "release Left"})) << "no driving flag left set";
    f.frame();
    // The finger is still down when the button returns. An ordinary button does not take it up
    // again, so the later up finds nothing to release or click.
    f.object("Canvas/Left").setActive(true);
    f.frame();
    f.input.touchUp(0, leftButton);
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left", "release Left"}));
    EXPECT_FALSE(f.button("Canvas/Left").pressed());

    f.tap(1, leftButton);
    // Two calls from before plus press, release and click of the new tap make five.
    EXPECT_EQ(f.calls().size(), 5u) << "a new press works as before";
}

TEST(UiRouting, AButtonMadeNonInteractableWhileHeldIsReleased) {
    UiFixture f;
    f.input.touchDown(0, rightButton);
    f.frame();
    // Here the release is checked after a frame, and the finger's later up adds nothing to the two
    // calls.
    f.button("Canvas/Right").interactable = false;
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Right", "release Right"}));
    f.input.touchUp(0, rightButton);
    f.frame();
    EXPECT_EQ(f.calls().size(), 2u);
}

// Presses are routed one after another against the current state of the objects, not against a
// layout fixed at the start of the frame.
TEST(UiRouting, ACoverShownByAHandlerBlocksTheNextPressOfTheSameFrame) {
    UiFixture f;
    // The Left button's press opens the cover, as "Pause" opens a panel over the dashboard.
    f.button("Canvas/Left").onPress = {Ref<GameObject>(&f.object("Canvas")), "UiProbe", "Open", {}};
    // The order matters: finger 0 opens the cover through the new onPress, and finger 1 is routed
    // afterwards and meets it.
    f.input.touchDown(0, leftButton);
    f.input.touchDown(1, rightButton);
    f.frame();
    EXPECT_TRUE(f.object("Canvas/Cover").activeSelf());
    EXPECT_FALSE(f.button("Canvas/Right").pressed());
    EXPECT_EQ(f.ui.buttonAt(leftButton), nullptr);
}

// The handler records its start and then fails. The second tap shows that the failure neither
// leaves the button held nor unbinds the handler, and the tap on Left shows that other buttons
// still work.
TEST(UiRouting, AHandlerThatFailsIsSkippedAndTheGameGoesOn) {
    UiFixture f;
    ui::Button& right = f.button("Canvas/Right");
    right.onClick = {Ref<GameObject>(&f.object("Canvas")), "UiProbe", "Broken", {}};
    f.tap(0, rightButton);
    f.tap(0, rightButton);
    EXPECT_EQ(f.calls(), (Calls{"press Right", "release Right", "broken start", "press Right",
                                "release Right", "broken start"}));
    f.tap(0, leftButton);
    EXPECT_EQ(f.calls().back(), "click Left");
}

// Only onClick is pointed at the destroyed object, so press and release still arrive through their
// own bindings and the click is dropped without a crash.
TEST(UiRouting, ABindingToADestroyedTargetCallsNothing) {
    UiFixture f;
    GameObject* target = f.engine.world().createObject("Target");
    target->addComponent<UiProbe>();
    f.button("Canvas/Right").onClick = {Ref<GameObject>(target), "UiProbe", "Click",
                                        std::string("gone")};
    f.engine.world().destroy(target);
    f.frame();
    f.tap(0, rightButton);
    EXPECT_EQ(f.calls(), (Calls{"press Right", "release Right"}));
}

// Hiding a held button calls its release, but replacing the scene does not. The pointer must also
// forget the old button, or the up after the load would reach an object that is gone.
TEST(UiRouting, ButtonsOfAnUnloadedSceneAreLetGoSilently) {
    UiFixture f;
    f.input.touchDown(0, leftButton);
    f.frame();
    f.engine.world().loadSceneFile(uiFixture("levels.json"));
    f.frame();
    f.input.touchUp(0, leftButton);
    f.frame();
    EXPECT_EQ(f.calls(), (Calls{"press Left"})) << "nothing is called on objects going away";
}

TEST(UiRouting, ButtonsArePressedAtTheCentreOfTheirRectangles) {
    // How automation scripts click: through the pointer path, so covers and states count.
    UiFixture f("levels.json");
    // Three lies in a hidden panel and still has a rectangle, so its tap is really made and the
    // routing has to refuse it.
    for (const char* path : {"Canvas/Levels/One", "Canvas/Levels/Two", "Canvas/Closed/Three"}) {
        const auto rect = ui::screenRectOf(f.object(path), f.ui.windowSize());
        // The rectangle is optional and is dereferenced on the next line, so the test stops here
        // if there is none.
        ASSERT_TRUE(rect) << path;
        f.tap(0, rect->center());
    }
    EXPECT_EQ(f.calls(), (Calls{"level 1", "level 2"}))
        << "the closed panel's button takes nothing";
    f.object("Canvas/Closed").setActive(true);
    f.tap(0, ui::screenRectOf(f.object("Canvas/Closed/Three"), f.ui.windowSize())->center());
    EXPECT_EQ(f.calls().back(), "level 3");
}

// A headless run switched to full screen (F5) lays its widgets out at the new size, as a
// window does, so a press lands on what is there.
TEST(UiRouting, AHeadlessScreenOfANewSizeTakesPressesWhereItsButtonsNowAre) {
    UiFixture f;
    // Declared after the fixture, the screen is destroyed before it, so the pointer to the
    // fixture's UI system does not outlive its target.
    HeadlessPlatform screen{{1920, 1080}};
    screen.setUiSystem(&f.ui);
    screen.setResolution(1920, 1080, true);
    // 1920 / 1280 and 1080 / 720 are both 1.5, so the canvas scale is 1.5 and each button's place
    // is its 1280 x 720 place times 1.5.
    f.tap(0, rightButton * 1.5f);
    EXPECT_EQ(f.calls(), (Calls{"press Right", "release Right", "click Right"}));
    screen.setResolution(1280, 720, false);
    // The calls are cleared so that the last check sees the tap at the restored size alone.
    f.calls().clear();
    f.tap(0, rightButton);
    EXPECT_EQ(f.calls(), (Calls{"press Right", "release Right", "click Right"}));
}

TEST(UiRouting, BindingsReadBackAsText) {
    UiFixture f("levels.json");
    ui::Button& two = f.button("Canvas/Levels/Two");
    const FieldInfo* field = two.typeInfo().field("onClick");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->kind, FieldKind::binding);
    // The text is the target object's name, then component and method, then the argument in
    // brackets.
    EXPECT_EQ(valueToText(field->get(&two)), "Canvas UiProbe.Level(2)");
    // The field gives the address of the button's own binding, so a change made through it changes
    // the button.
    EXPECT_EQ(field->binding(&two), &two.onClick);
}

}  // namespace
}  // namespace kv::test
