// The value animation restarted by code: its eases, the three properties on a
// widget and on a plain object, scaled and unscaled time, and restarts.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/game_time.h"
#include "platform/engine/engine.h"
#include "platform/scene/world.h"
#include "platform/ui/widgets.h"

namespace kv::ui {
namespace {

// Checks the ease curves at fixed points, then drives tweens through a real engine in frames of
// 0.02 s. The fixture builds a widget of known size, offset and colour with a linear one-second
// tween, so the expected values can be worked out by hand. A test sets the range and calls
// restart(), which applies the start value before a frame runs, then steps time and looks again.
// Scale and position ranges are relative to what the object had in the scene, while colours are
// used as they are.
TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease ease : {Ease::linear, Ease::outQuad, Ease::inOutSine, Ease::outBack}) {
        EXPECT_FLOAT_EQ(eased(ease, 0), 0) << int(ease);
        EXPECT_NEAR(eased(ease, 1), 1, 1e-6) << int(ease);
        EXPECT_NEAR(eased(ease, 2), 1, 1e-6) << "past the end holds the end";
    }
    EXPECT_FLOAT_EQ(eased(Ease::linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(eased(Ease::outQuad, 0.5f), 0.75f);
    EXPECT_NEAR(eased(Ease::inOutSine, 0.5f), 0.5f, 1e-6);
    EXPECT_GT(eased(Ease::outBack, 0.7f), 1.0f) << "a pop passes its end before settling";
}

class TweenTest : public ::testing::Test {
  protected:
    TweenTest() : engine(std::string(KORVANE_SOURCE_DIR) + "/assets") {}

    // The tween goes on after the widget parts it drives, and nothing plays until a test calls
    // restart(). The end value stays at its default, which the scale tests that set only a start
    // value need to be one: they finish at the full 80 x 40.
    Tween& widgetTween(TweenProperty property) {
        GameObject* object = engine.world().createObject("Star");
        auto* rect = object->addComponent<RectTransform>();
        rect->size = {80, 40};
        rect->offset = {10, 20};
        object->addComponent<Image>()->color = {0.3f, 0.3f, 0.3f, 1};
        Tween* tween = object->addComponent<Tween>();
        tween->property = property;
        tween->duration = 1;
        tween->ease = Ease::linear;
        return *tween;
    }
    RectTransform& rectOf(Tween& tween) {
        return *tween.gameObject().getComponent<RectTransform>();
    }
    // Rounds to whole frames: 0.5 gives 25 and 1.1 gives 55. Adding 0.5 before the cut keeps a
    // product just under a whole number from losing a frame. Zero runs no frame at all.
    void seconds(float s) {
        for (int i = 0; i < int(s * 50 + 0.5f); ++i) engine.runFrame(0.02f);
    }

    Engine engine;
};

TEST_F(TweenTest, ScaleGrowsTheWidgetFromItsSceneSize) {
    Tween& tween = widgetTween(TweenProperty::scale);
    tween.from = {0.5f, 0.5f, 1};
    tween.to = {1, 1, 1};
    EXPECT_FALSE(tween.playing());
    tween.restart();
    EXPECT_EQ(rectOf(tween).size, Vec2(40, 20)) << "the start value shows at once";
    seconds(0.5f);
    // Halfway the factor is 0.5 + 0.5 * 0.5 = 0.75, and 80 * 0.75 = 60.
    EXPECT_NEAR(rectOf(tween).size.x, 60, 1e-3);
    EXPECT_TRUE(tween.playing());
    seconds(0.6f);
    EXPECT_EQ(rectOf(tween).size, Vec2(80, 40));
    EXPECT_FALSE(tween.playing());
}

TEST_F(TweenTest, ARestartInTheMiddleStartsAgainFromTheBeginning) {
    Tween& tween = widgetTween(TweenProperty::scale);
    tween.from = {0, 0, 1};
    seconds(0);
    tween.restart();
    seconds(0.5f);
    tween.restart();
    EXPECT_EQ(rectOf(tween).size, Vec2(0, 0));
    seconds(1.1f);
    EXPECT_EQ(rectOf(tween).size, Vec2(80, 40))
        << "the scene's size is kept, not the size mid-play";
}

TEST_F(TweenTest, PositionMovesTheWidgetFromItsSceneOffset) {
    Tween& tween = widgetTween(TweenProperty::position);
    tween.from = {0, -100, 0};
    tween.to = {0, 0, 0};
    tween.restart();
    // The start value is added to the scene offset: 20 - 100 = -80, while x stays at 10.
    EXPECT_EQ(rectOf(tween).offset, Vec2(10, -80));
    seconds(1.1f);
    EXPECT_EQ(rectOf(tween).offset, Vec2(10, 20));
}

TEST_F(TweenTest, ColourTintsTheImage) {
    Tween& tween = widgetTween(TweenProperty::colour);
    tween.fromColor = {1, 1, 1, 0};
    tween.toColor = {1, 0.5f, 0, 1};
    tween.restart();
    const Image& image = *tween.gameObject().getComponent<Image>();
    // The tween's colour replaces the image's 0.3 grey and is not multiplied with it.
    EXPECT_EQ(image.color, (Color{1, 1, 1, 0}));
    seconds(0.5f);
    EXPECT_NEAR(image.color.g, 0.75f, 1e-4);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-4);
    seconds(0.6f);
    EXPECT_EQ(image.color, (Color{1, 0.5f, 0, 1}));
}

TEST_F(TweenTest, OnAPlainObjectScaleAndPositionMoveTheObject) {
    GameObject* object = engine.world().createObject("Model");
    object->setLocalPosition({1, 2, 3});
    object->setScale({2, 2, 2});
    Tween* grow = object->addComponent<Tween>();
    grow->from = {0, 0, 0};
    grow->duration = 1;
    grow->ease = Ease::linear;
    grow->restart();
    EXPECT_EQ(object->scale(), Vec3(0, 0, 0));
    seconds(1.1f);
    EXPECT_EQ(object->scale(), Vec3(2, 2, 2));

    // The same tween is reused for another property. Its start is added to the object's own
    // position, so y begins at 2 + 5 = 7.
    grow->property = TweenProperty::position;
    grow->from = {0, 5, 0};
    grow->to = {0, 0, 0};
    grow->restart();
    EXPECT_EQ(object->localPosition(), Vec3(1, 7, 3));
    seconds(1.1f);
    EXPECT_EQ(object->localPosition(), Vec3(1, 2, 3));
}

TEST_F(TweenTest, UnscaledTimeRunsWhileTheGameIsStoppedAndScaledTimeWaits) {
    Tween& scaled = widgetTween(TweenProperty::scale);
    Tween& unscaled = widgetTween(TweenProperty::scale);
    for (Tween* t : {&scaled, &unscaled}) t->from = {0, 0, 1};
    unscaled.unscaledTime = true;
    engine.time().timeScale = 0;
    scaled.restart();
    unscaled.restart();
    seconds(1.1f);
    EXPECT_EQ(rectOf(unscaled).size, Vec2(80, 40));
    EXPECT_FALSE(unscaled.playing());
    EXPECT_EQ(rectOf(scaled).size, Vec2(0, 0));
    EXPECT_TRUE(scaled.playing());
    engine.time().timeScale = 1;
}

TEST_F(TweenTest, ADelayHoldsTheStartValueFirst) {
    Tween& tween = widgetTween(TweenProperty::scale);
    tween.from = {0, 0, 1};
    tween.delay = 0.5f;
    tween.restart();
    // 0.4 s is still inside the delay. The next 1.2 s bring the total to 1.6 s, past the 0.5 s
    // delay plus the 1 s duration.
    seconds(0.4f);
    EXPECT_EQ(rectOf(tween).size, Vec2(0, 0));
    seconds(1.2f);
    EXPECT_EQ(rectOf(tween).size, Vec2(80, 40));
}

TEST_F(TweenTest, PlayOnEnableRestartsEachTimeTheObjectIsShown) {
    Tween& tween = widgetTween(TweenProperty::scale);
    tween.from = {0, 0, 1};
    tween.playOnEnable = true;
    GameObject& object = tween.gameObject();
    // The object was already active when playOnEnable was set, so it has to be hidden and shown
    // again. No frame runs before the checks: showing it must apply the start value by itself.
    object.setActive(false);
    object.setActive(true);
    EXPECT_TRUE(tween.playing());
    EXPECT_EQ(rectOf(tween).size, Vec2(0, 0));
}

}  // namespace
}  // namespace kv::ui
