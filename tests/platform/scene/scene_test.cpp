// Scene files, scene loads, survivors and template copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/test_behaviours.h"
#include "platform/scene/scene_error.h"

namespace kv::test {
namespace {

TEST(SceneFiles, FieldsAndReferencesAreSetFromTheFile) {
    CoreFixture f;
    f.engine.world().loadSceneNow("First");
    World& world = f.engine.world();
    GameObject* watcher = world.find("Watcher");
    ASSERT_NE(watcher, nullptr);
    auto* r = watcher->getComponent<TestRecorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->label, "first");
    EXPECT_EQ(r->count, 3);
    EXPECT_FLOAT_EQ(r->speed, 2.5f);
    EXPECT_EQ(r->target.get(), world.find("Walls/Right"));
    EXPECT_EQ(r->self.get(), watcher);
    EXPECT_EQ(r->picture.path, "textures/dot.png");
    ASSERT_EQ(r->points.size(), 2u);
    EXPECT_EQ(r->points[1], Vec2(1, 2));
    EXPECT_FLOAT_EQ(r->tint.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(r->tint.a, 128 / 255.0f);
    ASSERT_EQ(r->others.size(), 2u);
    EXPECT_EQ(r->others[0].get(), world.find("Walls/Left"));
    EXPECT_EQ(world.find("Walls")->layer(), 8);
    EXPECT_EQ(world.findWithTag("Ground"), world.find("Walls"));
    EXPECT_EQ(world.find("Right")->position(), Vec3(5, 0, 0));
    EXPECT_EQ(world.activeSceneNumber(), 0);
    EXPECT_EQ(world.activeSceneName(), "First");
}

TEST(SceneFiles, LoadByNameAndNumberKeepsSurvivorsWithoutDuplicates) {
    CoreFixture f;
    World& world = f.engine.world();
    world.loadSceneNow("First");
    Ref<GameObject> keeper(world.find("Keeper"));
    Ref<GameObject> walls(world.find("Walls"));
    world.loadScene(1);
    EXPECT_TRUE(walls) << "the load happens at the end of the frame";
    f.frames(1);
    EXPECT_EQ(world.activeSceneName(), "Second");
    EXPECT_FALSE(walls);
    EXPECT_TRUE(keeper);
    f.frames(1);  // the second scene's copy of the keeper destroys itself
    EXPECT_EQ(world.findAllWithTag("Untagged").size(), 2u);  // the keeper and the crate's lid
    int keepers = 0;
    for (GameObject* root : world.roots()) keepers += root->name() == "Keeper";
    EXPECT_EQ(keepers, 1);

    world.loadScene("First");
    f.frames(2);
    EXPECT_EQ(world.activeSceneNumber(), 0);
    EXPECT_TRUE(keeper);
    EXPECT_NE(world.find("Walls"), nullptr);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "keeper kept"), 1);
}

TEST(SceneFiles, UnknownSceneIsRefusedAndTheCurrentSceneStays) {
    CoreFixture f;
    World& world = f.engine.world();
    world.loadSceneNow("First");
    EXPECT_THROW(world.loadSceneNow("Third"), SceneError);
    world.loadScene(7);
    world.loadScene("Nowhere");
    f.frames(1);
    EXPECT_EQ(world.activeSceneName(), "First");
    EXPECT_NE(world.find("Walls"), nullptr);
}

TEST(Templates, ACopyIsBuiltAtItsPoseWithItsOwnReferences) {
    CoreFixture f;
    World& world = f.engine.world();
    GameObject* a =
        world.instantiate(TemplateAsset{"templates/crate.json"}, Vec3(10, 0, 0), identityQuat());
    GameObject* b = world.instantiate(TemplateAsset{"templates/crate.json"}, Vec3(20, 0, 0),
                                      fromEulerDegrees(Vec3(0, 0, 90)));
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "crate create"), 2)
        << "creation steps run at once";
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "crate setUp"), 0)
        << "set-ups wait for the frame";
    f.frames(1);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "crate setUp"), 2);
    auto* ra = a->getComponent<TestRecorder>();
    auto* rb = b->getComponent<TestRecorder>();
    EXPECT_EQ(ra->target.get(), a->findChild("Lid"));
    EXPECT_EQ(rb->target.get(), b->findChild("Lid"));
    EXPECT_EQ(ra->self.get(), a);
    const Vec3 lid = b->findChild("Lid")->position();
    EXPECT_NEAR(lid.x, 19, 1e-5);  // (0, 1) turned 90 degrees about z is (-1, 0)
    EXPECT_NEAR(lid.y, 0, 1e-5);
    EXPECT_NEAR(eulerDegrees(b->findChild("Lid")->rotation()).z, 180, 1e-3);
}

TEST(Reflection, FieldsAndOperationsByName) {
    CoreFixture f;
    auto* r = f.engine.world().createObject("R")->addComponent<TestRecorder>();
    const TypeInfo& type = r->typeInfo();
    EXPECT_EQ(type.name, "TestRecorder");
    EXPECT_TRUE(type.isBehaviour);
    ASSERT_NE(type.field("count"), nullptr);
    EXPECT_EQ(type.field("count")->kind, FieldKind::integer);
    EXPECT_EQ(valueToText(type.field("count")->get(r)), "0") << "the class default";
    type.field("count")->set(r, 42);
    EXPECT_EQ(r->count, 42);
    EXPECT_EQ(type.field("picture")->assetKind, AssetKind::texture);
    EXPECT_EQ(type.field("nothing"), nullptr);

    type.operation("Mark")->call(*r, {});
    type.operation("MarkText")->call(*r, std::string("Restart"));
    type.operation("MarkInt")->call(*r, 12);
    EXPECT_EQ(type.operation("MarkInt")->arg, OpArgKind::integer);
    EXPECT_EQ(type.operation("MarkText")->arg, OpArgKind::text);
    EXPECT_EQ(type.operation("markint"), nullptr) << "names are case-sensitive";
    const std::vector<std::string> tail(trace().end() - 3, trace().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"recorder Mark", "recorder MarkText Restart",
                                              "recorder MarkInt 12"}));
}

// Scene files that must be refused, with what the message must name.
class BadSceneFiles : public ::testing::Test {
  protected:
    std::string write(const std::string& text) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("korvane-bad-scene-" + std::to_string(::getpid()) + ".json");
        std::ofstream(path) << text;
        return path.string();
    }
};

TEST_F(BadSceneFiles, AreRefusedWithFilePathAndExpectationAndNothingIsLoaded) {
    struct Case {
        const char* json;
        const char* jsonPath;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"objects": []})", "/format", "format 1"},
        {R"({"format": 1, "objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour",
         "unknown field"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type", "unknown component type \"Nope\""},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "colour": 1}]}]})",
         "/objects/0/components/0/colour", "no field \"colour\""},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "count": "3"}]}]})",
         "/objects/0/components/0/count", "a whole number"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "count": 2.5}]}]})",
         "/objects/0/components/0/count", "a whole number"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "points": [[1]]}]}]})",
         "/objects/0/components/0/points/0", "[x, y]"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "target": "B"}]}]})",
         "/objects/0/components/0/target", "no object \"B\""},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "picture": "../secret.png"}]}]})",
         "/objects/0/components/0/picture", "inside assets/"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "picture": "/etc/x.png"}]}]})",
         "/objects/0/components/0/picture", "inside assets/"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "picture": "textures/none.png"}]}]})",
         "/objects/0/components/0/picture", "not found"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "picture": "templates/crate.json"}]}]})",
         "/objects/0/components/0/picture", ".png"},
        {R"({"format": 1, "objects": [{"name": "A", "layer": "Lava"}]})", "/objects/0/layer",
         "unknown layer"},
        {R"({"format": 1, "objects": [{"name": "A", "position": [1, 2]}]})", "/objects/0/position",
         "3 numbers"},
        {R"({"format": 1, "objects": [{"template": "templates/none.json"}]})",
         "/objects/0/template", "not found"},
        {R"({"format": 1, "objects": [{"name": "A"}, )", "", "not valid JSON"},
    };
    for (const Case& c : cases) {
        CoreFixture f;
        World& world = f.engine.world();
        world.loadSceneNow("First");
        const size_t before = world.objects().size();
        const std::string file = write(c.json);
        try {
            world.loadSceneFile(file);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const SceneError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file), std::string::npos) << message;
            EXPECT_EQ(e.jsonPath(), c.jsonPath) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
        EXPECT_EQ(world.objects().size(), before) << "the scene in place is untouched: " << c.json;
        EXPECT_NE(world.find("Walls"), nullptr);
        std::filesystem::remove(file);
    }
}

}  // namespace
}  // namespace kv::test
