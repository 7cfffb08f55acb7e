// Real frames drawn with the off-screen video driver, checked pixel by pixel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_scene.h"
#include "platform/window/sdl/rasteriser_threads.h"
#include "support/render_fixture.h"

namespace kv::test {
namespace {

// Rectangles of basics.json at 1280 x 720 (rows counted from the top).
struct Region {
    // The x and y values name the top left pixel; width and height run right and down from it, so
    // the last column is x + width - 1.
    int x, y, width, height;
};
constexpr Region redBox{410, 340, 40, 40};
constexpr Region label{40, 40, 400, 80};
constexpr Region belowLabel{40, 130, 400, 60};
// The filled half spans columns 840 to 1040 and rows 40 to 100. This rectangle covers 860 to 1020
// and 55 to 85, well clear of the edges, so a blended edge pixel can't shift the average; the next
// one starts 20 pixels past column 1040 for the same reason.
constexpr Region leftOfHalf{860, 55, 160, 30};    // inside the filled half of the bar
constexpr Region rightOfHalf{1060, 55, 160, 30};  // inside the empty half
// These three squares sit around a centre at column 1140, row 580, each 20 pixels away from both
// of its axes: 1160 - 1140 = 20 and 580 - 560 = 20.
constexpr Region pieTopRight{1160, 500, 60, 60};
constexpr Region pieTopLeft{1060, 500, 60, 60};
constexpr Region pieBottomRight{1160, 600, 60, 60};
constexpr Region background{700, 400, 100, 100};

Vec3 average(const Image& image, const Region& r) {
    return averageColour(image, r.x, r.y, r.width, r.height);
}

// Pixels of a region brighter than `threshold` in every channel.
int brightPixels(const Image& image, const Region& r, int threshold) {
    int count = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            // A pixel needs all three channels above the threshold, so white text counts but a
            // pure green (0, 255, 0) doesn't. The comparison is strict: with 200, a channel of
            // exactly 200 is left out.
            if (p[0] > threshold && p[1] > threshold && p[2] > threshold) ++count;
        }
    return count;
}

MATCHER_P3(IsColour, r, g, b, "") {
    // The allowance is per channel and strict: an expected 32 (0x20) takes in 0 to 71 and refuses
    // 72, while an expected 255 needs more than 215. Channels run from 0 to 255.
    const float tolerance = 40;
    return std::abs(arg.x - r) < tolerance && std::abs(arg.y - g) < tolerance &&
           std::abs(arg.z - b) < tolerance;
}

// Googletest makes a new BasicsFrame for each test, so cameras, rotations and window sizes changed
// in one test don't reach the next.
class BasicsFrame : public ::testing::Test {
  protected:
    // The member f is built before this body runs, so the scene is loaded when the camera is
    // looked up. Left enabled, the front camera would clear the red box away and the tests below
    // would see its blue instead.
    BasicsFrame() { f.component<Camera>("Front camera").setEnabled(false); }
    RenderFixture f{"basics.json"};
};

TEST_F(BasicsFrame, ALitRedBoxIsRedAndTheBackgroundIsTheClearColour) {
    const Image shot = f.frame();
    keepRender(shot, "basics");
    // The rectangles are fixed pixel positions for this size, so a frame of another size ends the
    // test here instead of being sampled in the wrong places or past its end.
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    const Vec3 box = average(shot, redBox);
    // Lighting decides how bright the red gets, so the box is held to bounds and not to an exact
    // colour; the unlit background can be matched against its clear colour.
    EXPECT_GT(box.x, 150);
    EXPECT_LT(box.y, 40);
    EXPECT_LT(box.z, 40);
    EXPECT_THAT(average(shot, background), IsColour(0x20, 0x20, 0x20));
}

TEST_F(BasicsFrame, TextIsDrawnInsideItsLabelOnly) {
    const Image shot = f.frame();
    // The label covers 400 x 80 = 32000 pixels, so 500 bright ones is about 1.6 percent of it:
    // enough to show that glyphs are there without depending on their exact shapes.
    EXPECT_GT(brightPixels(shot, label, 200), 500) << "white glyphs of 'Korvane 123' at 48 px";
    EXPECT_EQ(brightPixels(shot, belowLabel, 200), 0);
}

TEST_F(BasicsFrame, AHalfFilledImageFillsItsLeftHalf) {
    const Image shot = f.frame();
    EXPECT_THAT(average(shot, leftOfHalf), IsColour(0, 255, 0));
    EXPECT_THAT(average(shot, rightOfHalf), IsColour(0x20, 0x20, 0x20));
}

TEST_F(BasicsFrame, AQuarterRadialFillCoversTheQuarterClockwiseFromTheTop) {
    const Image shot = f.frame();
    // Clockwise from the top, the first quarter is the top right one. Blue at the top left would
    // mean the fill ran the other way, and blue at the bottom right that it started elsewhere or
    // went too far.
    EXPECT_THAT(average(shot, pieTopRight), IsColour(0, 0, 255));
    EXPECT_THAT(average(shot, pieTopLeft), IsColour(0x20, 0x20, 0x20));
    EXPECT_THAT(average(shot, pieBottomRight), IsColour(0x20, 0x20, 0x20));
}

TEST_F(BasicsFrame, AButtonThatTakesNoPressesIsDrawnDimmed) {
    const Image shot = f.frame();
    // Both white: the open one at 40..240 x 600..680, the locked one at 280..480.
    const Vec3 open = averageColour(shot, 80, 620, 120, 40);
    const Vec3 locked = averageColour(shot, 320, 620, 120, 40);
    EXPECT_GT(open.x, 240);
    EXPECT_LT(locked.x, 160);
    // 0x20 + 40 is 72, just beyond what IsColour accepts as background. With the check above, the
    // locked button must lie between 72 and 160.
    EXPECT_GT(locked.x, 0x20 + 40) << "dimmed, not gone";
}

TEST_F(BasicsFrame, CamerasDrawInDepthOrderAndADisabledOneDrawsNothing) {
    // One fixture goes through three states in turn: both cameras, the first alone, then none.
    // Each frame is drawn after the switch, so the order of these lines matters.
    f.component<Camera>("Front camera").setEnabled(true);
    EXPECT_THAT(average(f.frame(), redBox), IsColour(0, 0, 255))
        << "the front camera, looking away, clears over the first";
    f.component<Camera>("Front camera").setEnabled(false);
    EXPECT_GT(average(f.frame(), redBox).x, 150);
    f.component<Camera>("Camera").setEnabled(false);
    const Image none = f.frame();
    EXPECT_THAT(average(none, redBox), IsColour(0, 0, 0)) << "no camera: no world at all";
    // The bar keeps its green with both cameras off, so the interface must not depend on a camera
    // having drawn first.
    EXPECT_THAT(average(none, leftOfHalf), IsColour(0, 255, 0)) << "the interface still shows";
}

TEST_F(BasicsFrame, ACameraWithAnAllZeroRotationLooksStraightAhead) {
    const Image upright = f.frame();
    // Four zeros describe no rotation at all and can't be normalised. The frame must match the one
    // drawn with the scene's own rotation byte for byte, not within a tolerance.
    f.object("Camera").setRotation(Quat(0, 0, 0, 0));
    const Image fallback = f.frame();
    EXPECT_EQ(fallback.rgb, upright.rgb);
}

TEST_F(BasicsFrame, TheInterfaceScalesWithASmallerWindow) {
    f.platform.setResolution(640, 360, false);
    ASSERT_EQ(f.platform.size(), (Resolution{640, 360}));
    const Image shot = f.frame();
    ASSERT_EQ(shot.width, 640);
    // At half scale the bar's filled half sits at half the coordinates.
    EXPECT_THAT(averageColour(shot, 430, 28, 80, 14), IsColour(0, 255, 0));
    // The sampled rectangles are those at 1280 x 720 divided by two: 1060 / 2 = 530 here, 860 / 2
    // = 430 above, and row 55 becomes 28 after rounding up.
    EXPECT_THAT(averageColour(shot, 530, 28, 80, 14), IsColour(0x20, 0x20, 0x20));
    EXPECT_GT(averageColour(shot, 205, 170, 20, 20).x, 150)
        << "the box keeps its place in the view";
}

// The scene's quality is shared by the whole run: a test that lowers it puts High back.
class AtQuality {
  public:
    explicit AtQuality(RenderQuality quality) { RenderScene::current().setQuality(quality); }
    // High comes back whatever was set before, so these guards don't nest: the end of an inner one
    // would raise the quality for the outer one too.
    ~AtQuality() { RenderScene::current().setQuality(RenderQuality::high); }
    // A copy would put High back when it died, while the first guard was still meant to hold the
    // lower quality.
    AtQuality(const AtQuality&) = delete;
    AtQuality& operator=(const AtQuality&) = delete;
};

TEST_F(BasicsFrame, BelowHighTheWorldIsDrawnSmallerAndStretchedUnderAFullSizeInterface) {
    const Image high = f.frame();
    EXPECT_EQ(f.platform.lastWorldSize(), (Resolution{1280, 720}));
    for (RenderQuality quality : {RenderQuality::medium, RenderQuality::low}) {
        // The guard lives for one pass of the loop, through the frame and the size check that
        // depend on it; `high` was drawn before any lowering.
        const AtQuality lowered(quality);
        const Image shot = f.frame();
        keepRender(shot, std::string("basics-") + std::string(qualityName(quality)));
        ASSERT_EQ(shot.width, 1280);
        ASSERT_EQ(shot.height, 720);
        const float scale = qualitySettings(quality).renderScale;
        // The expected size is rounded to the nearest pixel on each side: a scale of 0.75 would
        // give 960 x 540.
        EXPECT_EQ(f.platform.lastWorldSize(),
                  (Resolution{int(std::lround(1280 * scale)), int(std::lround(720 * scale))}));
        // The world in the same place, the interface's pixels as at High.
        const Vec3 box = average(shot, redBox);
        EXPECT_GT(box.x, 150);
        EXPECT_LT(box.y, 40);
        EXPECT_THAT(average(shot, background), IsColour(0x20, 0x20, 0x20));
        // The counts must be equal, not close. Text drawn at the small size and then stretched
        // would have blurred edges, and the number of pixels above 200 would change.
        EXPECT_EQ(brightPixels(shot, label, 200), brightPixels(high, label, 200));
        EXPECT_THAT(average(shot, leftOfHalf), IsColour(0, 255, 0));
    }
}

// Mesa's software rasteriser threads: sized from the cores and the window unless the user chose
// a count, which is kept.
TEST(OffscreenRender, TheWindowSetsTheRasteriserThreadsOnlyWhenTheUserDidNot) {
    const char* before = std::getenv("LP_NUM_THREADS");
    // The text is copied because setenv and unsetenv may invalidate the pointer getenv returned.
    // After this, `before` serves just to tell unset from set, even if set to an empty string.
    const std::string kept = before ? before : "";
    // The empty string stands for a variable that isn't set at all; "3" is a count chosen by the
    // user.
    for (const char* userSet : {"3", ""}) {
        if (*userSet)
            setenv("LP_NUM_THREADS", userSet, 1);
        else
            unsetenv("LP_NUM_THREADS");
        // The environment has to be prepared before the fixture is made, since opening its window
        // is what fills in the thread count.
        RenderFixture f("basics.json");
        const std::string sized =
            std::to_string(softwareRasteriserThreads(usableCores(), 1280, 720));
        EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), *userSet ? userSet : sized.c_str());
    }
    if (before)
        setenv("LP_NUM_THREADS", kept.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

// A flat cover over the whole window (a panel's dimming) takes its own cheap program: it must
// still blend over every pixel, the window's edges and corners as much as its middle.
TEST(OffscreenRender, AHalfSeeThroughCoverHalvesEveryPixelOfTheWindow) {
    RenderFixture f("cover.json");
    const Image shot = f.frame();
    keepRender(shot, "cover");
    // Naming the type of the first pair lets the remaining braces be read as pairs too. The
    // largest valid column and row are 1279 and 719.
    for (const auto& [x, y] : {std::pair{0, 0}, {1279, 0}, {0, 719}, {1279, 719}, {640, 360}}) {
        const uint8_t* p = shot.pixel(x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], 0x20, 1) << "channel " << c << " at " << x << ", " << y;
    }
}

TEST(OffscreenRender, TheSunsShadowDarkensTheFloorUnderABlocker) {
    RenderFixture f("shadow.json");
    const Image shot = f.frame();
    keepRender(shot, "shadow");
    // Straight below the blocker (the middle of the view) and well beside it.
    const float under = averageColour(shot, 620, 360, 40, 20).x;
    const float beside = averageColour(shot, 300, 560, 40, 20).x;
    EXPECT_GT(beside, 200);
    EXPECT_LT(under, 80);
    {
        const AtQuality medium(RenderQuality::medium);  // a smaller shadow map still shadows
        EXPECT_LT(averageColour(f.frame(), 620, 360, 40, 20).x, 80);
    }
    {
        const AtQuality low(RenderQuality::low);
        EXPECT_GT(averageColour(f.frame(), 620, 360, 40, 20).x, 200) << "Low draws no shadows";
    }
    // Both guards are gone, so the quality is High again and a lit floor can come from the light's
    // own switch alone.
    f.component<DirectionalLight>("Sun").shadows = false;
    EXPECT_GT(averageColour(f.frame(), 620, 360, 40, 20).x, 200)
        << "no shadows: the floor is lit everywhere";
}

TEST(OffscreenRender, ATrackProfileIsDrawnAsTheRenderersMesh) {
    RenderFixture f("track.json");
    const Image shot = f.frame();
    keepRender(shot, "track");
    EXPECT_GT(averageColour(shot, 600, 500, 80, 40).x, 100)
        << "the track's lit front below the middle";
    EXPECT_THAT(averageColour(shot, 600, 60, 80, 40), IsColour(0, 0, 0)) << "nothing above it";
}

TEST(OffscreenRender, SharedMaterialsChangeEveryRendererAndOwnCopiesOnlyOne) {
    RenderFixture f("materials.json");
    auto& left = f.component<MeshRenderer>("Left");
    auto& right = f.component<MeshRenderer>("Right");
    // The addresses are compared, not the contents: two equal but separate materials would fail
    // here.
    ASSERT_EQ(&left.sharedMaterial(), &right.sharedMaterial()) << "one material file, one material";
    const Region leftBox{410, 340, 40, 40}, rightBox{828, 340, 40, 40};

    // Highlights add white; the material's colour is the channel that stands out.
    const auto blue = [](Vec3 c) { return c.z > c.x + 100 && c.z > c.y + 100; };
    const auto green = [](Vec3 c) { return c.y > c.x + 100 && c.y > c.z + 100; };
    // The colour is set through the left renderer alone; the right box turning blue shows that
    // both draw with the same material.
    left.sharedMaterial().color = {0, 0, 1, 1};
    Image shot = f.frame();
    EXPECT_TRUE(blue(average(shot, leftBox)));
    EXPECT_TRUE(blue(average(shot, rightBox)));

    right.ownMaterial().color = {0, 1, 0, 1};
    shot = f.frame();
    keepRender(shot, "materials");
    EXPECT_TRUE(blue(average(shot, leftBox)));
    EXPECT_TRUE(green(average(shot, rightBox)));
    EXPECT_TRUE(blue(average(f.frame(), leftBox))) << "the shared material is left as it was";
    // A find result of 0 means the name begins with the file's path; anything may follow it.
    EXPECT_EQ(right.ownMaterial().name.find("materials/Barrel.json"), 0u)
        << "the copy says where it came from";
}

TEST(OffscreenRender, ParticlesShowWhereTheEffectIs) {
    RenderFixture f("particles.json");
    const Image shot = f.frame();
    const Vec3 centre = averageColour(shot, 630, 350, 20, 20);
    EXPECT_GT(centre.x, 200);
    EXPECT_GT(centre.y, 200);
    EXPECT_LT(centre.z, 60);
    f.object("Burst").setPosition({6, 0, 0});
    const Image moved = f.frame();
    EXPECT_GT(averageColour(moved, 630, 350, 20, 20).x, 200)
        << "particles already flying stay where they are";
    f.component<ParticleEffect>("Burst").stop();
    f.component<ParticleEffect>("Burst").play();
    // Column 1004 is where the emitter's new place at x = 6 appears on screen. The middle was
    // sampled before the restart, while the old particles were still flying.
    EXPECT_GT(averageColour(f.frame(), 1004, 350, 20, 20).x, 200)
        << "a new burst starts from the moved emitter";
}

TEST(OffscreenRender, AtLowFewerLargerParticlesCoverTheSamePlace) {
    // Made before the fixture, the guard has the scene loaded and its effect started at Low, and
    // it is destroyed after the fixture, so High returns once the scene is gone.
    const AtQuality low(RenderQuality::low);
    RenderFixture f("particles.json");
    const Vec3 centre = averageColour(f.frame(), 630, 350, 20, 20);
    EXPECT_GT(centre.x, 200);
    EXPECT_GT(centre.y, 200);
    EXPECT_LT(centre.z, 60);
}

}  // namespace
}  // namespace kv::test
