// The sky and the sun a scene is drawn with: of several active Environments and
// DirectionalLights, the one activated last wins, and switching it off gives the
// stage back to the one before, so a level's own sky replaces the scene's while
// the level is shown.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/directional_light.h"
#include "platform/render/environment.h"
#include "platform/render/render_scene.h"

namespace kv::test {
namespace {

struct TwoSkies {
    TwoSkies() {
        scene = engine.world().createObject("World Light");
        sceneSky = scene->addComponent<Environment>();
        sceneSun = scene->addComponent<DirectionalLight>();
        sceneSky->skyTop = {0, 0, 1, 1};
        level = engine.world().createObject("Level");
        level->setActive(false);
        levelSky = level->addComponent<Environment>();
        levelSun = level->addComponent<DirectionalLight>();
        levelSky->skyTop = {1, 0.5f, 0, 1};
    }
    Engine engine{std::string(KORVANE_SOURCE_DIR) + "/assets"};
    GameObject* scene;
    GameObject* level;
    Environment* sceneSky;
    Environment* levelSky;
    DirectionalLight* sceneSun;
    DirectionalLight* levelSun;
};

TEST(RenderScene, TheSkyAndSunActivatedLastWinUntilTheyAreSwitchedOff) {
    TwoSkies f;
    const RenderScene& render = RenderScene::current();
    EXPECT_EQ(&render.environment(), f.sceneSky);
    EXPECT_EQ(render.light(), f.sceneSun);

    f.level->setActive(true);
    EXPECT_EQ(&render.environment(), f.levelSky) << "the level's sky replaces the scene's";
    EXPECT_EQ(render.light(), f.levelSun);

    f.level->setActive(false);
    EXPECT_EQ(&render.environment(), f.sceneSky) << "and gives it back when the level goes";
    EXPECT_EQ(render.light(), f.sceneSun);

    // Switched off and on again, the scene's own sky is the latest.
    f.level->setActive(true);
    f.scene->setActive(false);
    f.scene->setActive(true);
    EXPECT_EQ(&render.environment(), f.sceneSky);
    EXPECT_EQ(render.light(), f.sceneSun);
}

TEST(RenderScene, WithoutAnEnvironmentTheDefaultsAreUsed) {
    Engine engine{std::string(KORVANE_SOURCE_DIR) + "/assets"};
    const Environment defaults;
    EXPECT_EQ(RenderScene::current().light(), nullptr);
    EXPECT_EQ(RenderScene::current().environment().skyTop.b, defaults.skyTop.b);
}

}  // namespace
}  // namespace kv::test
