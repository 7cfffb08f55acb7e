// The level scene's set-up: the chosen level switched on (level 1 for a number
// the scene lacks), the level-start event unless the load is a respawn, the
// small banner; the chosen rider's and bike's textures on their shared
// materials; the torches lit by whatever enters the end trigger.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "support/game_harness.h"
#include "support/level_run.h"

namespace {

using level_test::LevelRun;

TEST(GameManager, ShowsTheChosenLevelAndLevelOneForANumberTheSceneLacks) {
    struct Case {
        int levelNumber;
        int shown;  // 1-based
    };
    for (const Case c :
         {Case{1, 1}, Case{3, 3}, Case{0, 1}, Case{4, 1}, Case{31, 1}, Case{-2, 1}}) {
        LevelRun run;
        run.start(0, 1);
        run.store().setInt("LevelNumber", c.levelNumber);
        run.game->world().loadScene(LevelRun::sceneName);
        run.game->frames(2);  // loaded at the end of the first, set up in the second
        for (int level = 1; level <= 3; ++level) {
            const auto& object = run.game->object("Levels/Level " + std::to_string(level));
            EXPECT_EQ(object.activeSelf(), level == c.shown) << c.levelNumber << ", " << level;
        }
    }
}

TEST(GameManager, SendsTheLevelStartUnlessTheLoadIsARespawn) {
    for (const int respawn : {0, 1, 2}) {
        LevelRun run;
        run.store().setInt("Respawn", respawn);
        run.start(0, 2);
        EXPECT_EQ(run.count("level_start"), respawn == 1 ? 0 : 1) << respawn;
        if (respawn != 1) {
            const kv::SimAnalytics::Event start = {"level_start", {{"level_index", 2}}};
            EXPECT_EQ(run.events().front(), start);
        }
        EXPECT_TRUE(run.eventually([&] { return run.smallBannerOnScreen(); })) << respawn;
    }
}

class Dressing : public ::testing::Test {
  protected:
    void SetUp() override { kv::clearMaterialLibrary(); }
    void TearDown() override { kv::clearMaterialLibrary(); }  // the materials are shared for a run
    void start(int hero, int bike) {
        game.store().setInt("SelectedHero", hero);
        game.store().setInt("SelectedBike", bike);
        game.loadFixture("level/dressing.json");
        game.frames(1);
    }
    std::string suit() { return texture("Suit"); }
    std::string paint() { return texture("Paint"); }
    std::string texture(const std::string& object) {
        return game.object(object)
            .getComponent<kv::MeshRenderer>()
            ->drawnMaterial()
            .mainTexture.path;
    }
    gameplay::Game game;
};

TEST_F(Dressing, EachChoiceInRangeDressesItsMaterialAndOthersLeaveItAsItIs) {
    struct Case {
        int hero, bike;
        const char* suit;
        const char* paint;
    };
    const Case cases[] = {
        {0, 0, "textures/grass.png", "textures/ui_coin.png"},
        {3, 2, "textures/stripes.png", "textures/ui_ring.png"},
        {1, 1, "textures/dirt.png", "textures/ui_disc.png"},
        {4, 1, "textures/crate.png", "textures/ui_disc.png"},  // no rider 4: the scene's own
        {-1, 3, "textures/crate.png", "textures/rock.png"},
    };
    for (const Case& c : cases) {
        kv::clearMaterialLibrary();
        start(c.hero, c.bike);
        EXPECT_EQ(suit(), c.suit) << c.hero;
        EXPECT_EQ(paint(), c.paint) << c.bike;
    }
}

// A renderer made later with the same material file, as a new bike at a
// checkpoint is, wears the chosen texture too.
TEST_F(Dressing, LaterCopiesWearTheChosenTextures) {
    start(2, 0);
    kv::GameObject* late = game.world().createObject("Late Suit");
    auto* renderer = late->addComponent<kv::MeshRenderer>();
    renderer->setSharedMaterial(
        kv::materialPtrOf(game.world().assetsRoot(), {"materials/Crate.json"}));
    EXPECT_EQ(renderer->drawnMaterial().mainTexture.path, "textures/rock.png");
}

TEST_F(Dressing, AnythingEnteringTheEndTriggerLightsTheTorches) {
    start(0, 0);
    for (const char* flame : {"Torches/Torch 1/Flame", "Torches/Torch 2/Flame"})
        EXPECT_FALSE(game.object(flame).activeSelf()) << flame;
    game.seconds(2);  // the wheel falls through the trigger
    for (const char* flame : {"Torches/Torch 1/Flame", "Torches/Torch 2/Flame"})
        EXPECT_TRUE(game.object(flame).activeSelf()) << flame;
    EXPECT_FALSE(game.object("Torches/Spare Torch").activeSelf())
        << "only the torches shown at the start are the level's";
}

}  // namespace
