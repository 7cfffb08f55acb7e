// Where widgets land on the window: rect-transform placement, canvas scaling and
// the drawing order the renderer and the pointer routing share.
#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace kv::test {
namespace {

using ui::ScreenRect;

// The anchors pick a region of the parent as fractions of its size. The rectangle's size is that
// region's size plus size times scale, and its pivot point sits at the same fraction of the
// region, moved by offset times scale. Y grows downwards.
TEST(UiLayout, RectTransformPlacesByAnchorsPivotOffsetAndSize) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, offset, size;
        float scale;
        ScreenRect expected;
    };
    // The parent does not start at zero, so a placement that forgot to add the parent's corner
    // would fail.
    const ScreenRect parent{100, 50, 800, 400};
    // Worked for the bottom-right case: the anchor is at 900, 450, the offset moves it to 880,
    // 430, and a pivot of 1, 1 takes off the whole 160, giving 720, 270. For the margin case the
    // width is 800 - 20 = 780, centred on 500, so x is 500 - 390 = 110.
    const Case cases[] = {
        {"centred, fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         1,
         {400, 200, 200, 100}},
        {"bottom-right corner, pivot in its corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -20},
         {160, 160},
         1,
         {720, 270, 160, 160}},
        {"stretched over the parent",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         1,
         {100, 50, 800, 400}},
        {"stretched with a margin of 10 each side",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         1,
         {110, 60, 780, 380}},
        {"top strip of 40", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 40}, 1, {100, 50, 800, 40}},
        {"size and offset follow the canvas scale",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 10},
         {100, 50},
         2,
         {120, 70, 200, 100}},
    };
    for (const Case& c : cases) {
        ui::RectTransform rect;
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.offset = c.offset;
        rect.size = c.size;
        const ScreenRect got = rect.place(parent, c.scale);
        EXPECT_EQ(got, c.expected)
            << c.what << ": got " << got.x << " " << got.y << " " << got.width << " " << got.height;
    }
}

// The scale is the smaller of width / 1280 and height / 720, so neither direction overflows. At
// 1920 x 1200 the ratios are 1.5 and about 1.67, which gives 1.5; at 3840 x 720 they are 3 and 1,
// which gives 1.
TEST(UiLayout, CanvasScaleKeepsTheReferenceLayoutInsideTheWindow) {
    struct Case {
        Vec2 window;
        float scale;
    };
    const Case cases[] = {{{1280, 720}, 1},  {{2560, 1440}, 2}, {{640, 360}, 0.5f},
                          {{1280, 1024}, 1}, {{3840, 720}, 1},  {{1920, 1200}, 1.5f}};
    // A default canvas is used, so the expected scales also pin its default reference size of 1280
    // x 720.
    ui::Canvas canvas;
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(canvas.scaleFor(c.window), c.scale) << c.window.x << " x " << c.window.y;
}

// A parent comes before its children and siblings keep their order, so later elements are drawn
// over earlier ones.
TEST(UiLayout, DrawingOrderIsHierarchyOrderAndSkipsHiddenObjects) {
    UiFixture f;
    std::vector<std::string> drawn;
    for (const auto& element : ui::layoutUi(f.engine.world(), {1280, 720}))
        drawn.push_back(element.object->path());
    EXPECT_EQ(drawn, (std::vector<std::string>{"Canvas", "Canvas/Left", "Canvas/Left/Caption",
                                               "Canvas/Left/Icon", "Canvas/Right", "Canvas/Locked",
                                               "Canvas/Glass"}));

    // Hiding Left must take its Caption and Icon out of the list too, and Cover appears last,
    // above the rest.
    f.object("Canvas/Cover").setActive(true);
    f.object("Canvas/Left").setActive(false);
    drawn.clear();
    for (const auto& element : ui::layoutUi(f.engine.world(), {1280, 720}))
        drawn.push_back(element.object->path());
    EXPECT_EQ(drawn, (std::vector<std::string>{"Canvas", "Canvas/Right", "Canvas/Locked",
                                               "Canvas/Glass", "Canvas/Cover"}));
}

TEST(UiLayout, ElementsCarryTheirRectanglesAndWidgets) {
    UiFixture f;
    const auto layout = ui::layoutUi(f.engine.world(), {2560, 1440});
    // Returns a copy of the element. A missing path records a failure and yields an empty element,
    // because the ASSERT macros return void and cannot be used in a lambda that returns a value.
    auto find = [&](const std::string& path) {
        for (const auto& e : layout)
            if (e.object->path() == path) return e;
        ADD_FAILURE() << "not laid out: " << path;
        return ui::UiElement{};
    };
    const auto left = find("Canvas/Left");
    // At scale 1 this is 20, 500, 200, 200. Doubled, the bottom edge is at 1400, which is 40 above
    // the window's bottom of 1440.
    EXPECT_EQ(left.rect, (ScreenRect{40, 1000, 400, 400}))
        << "scaled by 2 from the bottom-left corner";
    EXPECT_FLOAT_EQ(left.scale, 2);
    EXPECT_NE(left.image, nullptr);
    EXPECT_NE(left.button, nullptr);
    const auto caption = find("Canvas/Left/Caption");
    EXPECT_EQ(caption.rect, left.rect) << "an object without a RectTransform fills its parent";
    // ASSERT stops the test here, before the next line would dereference a null label.
    ASSERT_NE(caption.label, nullptr);
    EXPECT_EQ(caption.label->text, "Lean back");
    EXPECT_FALSE(caption.blocksPointers());
    const auto icon = find("Canvas/Left/Icon");
    // The icon's centre is 176 + 64 = 240 and 1136 + 64 = 1200, the same as the centre of Left.
    EXPECT_EQ(icon.rect, (ScreenRect{176, 1136, 128, 128}));
    ASSERT_NE(icon.image, nullptr);
    EXPECT_EQ(icon.image->picture.path, "textures/ui_ring.png");
    EXPECT_EQ(icon.image->fillMethod, ui::FillMethod::radial);
    EXPECT_FLOAT_EQ(icon.image->fillAmount, 0.25f);
    EXPECT_EQ(icon.image->fillOrigin, 2);
    EXPECT_EQ(find("Canvas/Left").image->color,
              (Color{0x30 / 255.0f, 0x60 / 255.0f, 0xc0 / 255.0f, 1}));
    EXPECT_FALSE(find("Canvas/Glass").blocksPointers());

    // The lookup for one object must agree with the full layout for the same window size, since a
    // press aimed at the one is routed by the other.
    EXPECT_EQ(ui::screenRectOf(f.object("Canvas/Left/Icon"), {2560, 1440}),
              find("Canvas/Left/Icon").rect);
    EXPECT_EQ(ui::screenRectOf(f.object("Canvas/Hidden"), {1280, 720}),
              (ScreenRect{20, 20, 100, 100}))
        << "hidden objects still have a place";
    // With no canvas above it there is no scale or parent rectangle to place it by, so the result
    // is empty and not a zero rectangle.
    GameObject* loose = f.engine.world().createObject("Loose");
    EXPECT_FALSE(ui::screenRectOf(*loose, {1280, 720})) << "not under a canvas";
}

// The placements are fractions of the free space: 0 is left or top, 0.5 the middle, 1 right or
// bottom. The mixed corners, upperRight and lowerLeft, would catch the two directions being
// swapped.
TEST(UiLayout, TextAlignmentPlacesTheTextInBothDirections) {
    struct Case {
        ui::TextAlignment alignment;
        float horizontal, vertical;
    };
    const Case cases[] = {{ui::TextAlignment::upperLeft, 0, 0},
                          {ui::TextAlignment::middleCenter, 0.5f, 0.5f},
                          {ui::TextAlignment::lowerRight, 1, 1},
                          {ui::TextAlignment::upperRight, 1, 0},
                          {ui::TextAlignment::lowerLeft, 0, 1}};
    for (const Case& c : cases) {
        ui::TextLabel label;
        label.alignment = c.alignment;
        EXPECT_FLOAT_EQ(label.horizontalPlacement(), c.horizontal) << int(c.alignment);
        EXPECT_FLOAT_EQ(label.verticalPlacement(), c.vertical) << int(c.alignment);
    }
}

}  // namespace
}  // namespace kv::test
