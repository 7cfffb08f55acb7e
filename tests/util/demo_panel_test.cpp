// The render demo scene: it loads with its track, props, effects and panel, and
// each button does what its caption says, through the real UI and renderer.
#include <gtest/gtest.h>

#include "platform/physics/bullet/bullet_physics.h"
#include "platform/physics/physics.h"
#include "platform/render/directional_light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "support/render_fixture.h"
#include "util/demo_panel.h"

namespace kv::test {
namespace {

// Runs the demo scene with Bullet physics, the off-screen window and the UI. One frame has already
// run when the constructor returns, so a test can capture or click at once.
struct DemoFixture {
    DemoFixture() {
        engine.addSystem(&platform);
        engine.addSystem(&ui);
        platform.setUiSystem(&ui);
        // The material library is shared by the whole process, so it is emptied before the scene
        // loads and again at the end; a colour changed by one test then cannot reach the next.
        clearMaterialLibrary();
        engine.world().loadSceneNow("Demo");
        engine.runFrame(1.0f / 60);
    }
    ~DemoFixture() { clearMaterialLibrary(); }
    void click(const std::string& button) {
        // The size given here has to match the window's, or the centre computed from it would miss
        // the button.
        const auto rect =
            ui::screenRectOf(*engine.world().findByPath("Canvas/Panel/" + button), {1280, 720});
        ASSERT_TRUE(rect);
        // The press goes to whichever button the UI finds at that point, not straight to the named
        // object, so hit testing is part of what is tested. A failed ASSERT leaves only this
        // function; the calling test carries on.
        ui::Button* target = ui.buttonAt(rect->center());
        ASSERT_TRUE(target) << button << " takes no press";
        const int ticket = target->press();
        target->release(ticket, true);
    }
    template <class T>
    T& component(const std::string& path) {
        return *engine.world().findByPath(path)->getComponent<T>();
    }
    const std::string& status() { return component<ui::TextLabel>("Canvas/Panel/Status").text; }

    bool offscreen = useOffscreenVideo();
    Engine engine{std::string(KORVANE_SOURCE_DIR) + "/assets", &createBulletPhysics};
    SdlPlatform platform{{.capFrameRate = false}};
    ui::UiSystem ui;
};

TEST(DemoScene, DrawsASkyATrackAndThePanel) {
    DemoFixture f;
    const Image shot = *f.platform.captureAll();
    keepRender(shot, "demo");
    const Vec3 sky = averageColour(shot, 600, 20, 200, 40);
    // Channels run from 0 to 255, and each check compares two channels of the same patch, so it
    // asks for a clear hue and not an exact shade.
    EXPECT_GT(sky.z, sky.x + 40) << "blue above";
    const Vec3 track = averageColour(shot, 600, 560, 200, 60);
    EXPECT_GT(track.x, track.z + 30) << "brown earth below";
    EXPECT_GT(f.platform.lastFrameCounts().uiElements, 10);
}

TEST(DemoScene, SunsetWarmsTheSunAndBackAgain) {
    DemoFixture f;
    auto& sun = f.component<DirectionalLight>("Sun");
    // A copy, not a reference: sun.color itself changes with the clicks. No frame runs between a
    // click and its checks, so the button has to act during the release.
    const Color noon = sun.color;
    f.click("Sunset");
    EXPECT_GT(sun.color.r, sun.color.b + 0.5f);
    EXPECT_NE(f.status().find("sun sets"), std::string::npos);
    f.click("Sunset");
    EXPECT_EQ(sun.color, noon);
}

TEST(DemoScene, FireworksPlayWithTheirChildren) {
    DemoFixture f;
    EXPECT_FALSE(f.component<ParticleEffect>("Fireworks").isPlaying());
    f.click("Fireworks");
    EXPECT_TRUE(f.component<ParticleEffect>("Fireworks").isPlaying());
    EXPECT_TRUE(f.component<ParticleEffect>("Fireworks/Glitter").isPlaying());
}

TEST(DemoScene, PaintingACrateLeavesTheOtherCratesAlone) {
    DemoFixture f;
    auto& painted = f.component<MeshRenderer>("Props/Crate 3");
    auto& other = f.component<MeshRenderer>("Props/Crate 1");
    f.click("Paint");
    EXPECT_TRUE(painted.hasOwnMaterial());
    EXPECT_NE(painted.drawnMaterial().color, other.drawnMaterial().color);
    // Crate 1 must still be plain white, which shows that the paint went to a material of Crate
    // 3's own.
    EXPECT_EQ(other.drawnMaterial().color, (Color{1, 1, 1, 1}));
}

TEST(DemoScene, TintingTheBarrelsChangesEveryBarrel) {
    DemoFixture f;
    f.click("Tint");
    const Color tint = f.component<MeshRenderer>("Props/Barrel 1").drawnMaterial().color;
    EXPECT_EQ(f.component<MeshRenderer>("Props/Barrel 2").drawnMaterial().color, tint);
    EXPECT_EQ(f.component<MeshRenderer>("Props/Barrel 3").drawnMaterial().color, tint);
    // The file still holds the untinted colour, so this proves that the click changed something;
    // three untouched barrels would also match each other.
    EXPECT_NE(tint, loadMaterialFile(f.engine.world().assetsRoot(), "materials/Barrel.json").color);
}

}  // namespace
}  // namespace kv::test
