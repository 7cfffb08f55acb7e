// Scene files, scene loads, survivors and template copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/own_assets.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"
#include "support/test_behaviours.h"

namespace kv::test {
namespace {

// Loads a scene and checks that each kind of field arrives converted: plain values, object
// references, an asset path, lists and a colour. References are compared by pointer with what find
// returns, so a copy of the right object would not pass.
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
    // A slash in the name walks from parent to child, while a bare name such as "Right" further
    // down also finds an object that is not a root.
    EXPECT_EQ(r->target.get(), world.find("Walls/Right"));
    EXPECT_EQ(r->self.get(), watcher);
    EXPECT_EQ(r->picture.path, "textures/dot.png");
    ASSERT_EQ(r->points.size(), 2u);
    EXPECT_EQ(r->points[1], Vec2(1, 2));
    // Colour channels are held as floats from 0 to 1, so a byte value of 128 is expected as 128 /
    // 255, about 0.502.
    EXPECT_FLOAT_EQ(r->tint.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(r->tint.a, 128 / 255.0f);
    ASSERT_EQ(r->others.size(), 2u);
    EXPECT_EQ(r->others[0].get(), world.find("Walls/Left"));
    EXPECT_EQ(world.find("Walls")->layer(), 8);
    EXPECT_EQ(world.findWithTag("Ground"), world.find("Walls"));
    EXPECT_EQ(world.find("Right")->position(), Vec3(5, 0, 0));
    // Scene numbers start at 0, so "First" is 0 and "Second" is 1.
    EXPECT_EQ(world.activeSceneNumber(), 0);
    EXPECT_EQ(world.activeSceneName(), "First");
}

// Follows one surviving object through three loads. Each scene brings its own Keeper, so every
// later load briefly yields a second one, which has to remove itself in the frame after the load.
TEST(SceneFiles, LoadByNameAndNumberKeepsSurvivorsWithoutDuplicates) {
    CoreFixture f;
    World& world = f.engine.world();
    world.loadSceneNow("First");
    Ref<GameObject> keeper(world.find("Keeper"));
    Ref<GameObject> walls(world.find("Walls"));
    // loadScene only queues the change, unlike loadSceneNow, so the old walls can still be reached
    // until the frame ends.
    world.loadScene(1);
    EXPECT_TRUE(walls) << "the load happens at the end of the frame";
    f.frames(1);
    EXPECT_EQ(world.activeSceneName(), "Second");
    EXPECT_FALSE(walls);
    EXPECT_TRUE(keeper);
    f.frames(1);  // the second scene's copy of the keeper destroys itself
    EXPECT_EQ(world.findAllWithTag("Untagged").size(), 2u);  // the keeper and the crate's lid
    int keepers = 0;
    // The comparison adds 1 for each root named Keeper. Counting matters because find alone would
    // not reveal a duplicate.
    for (GameObject* root : world.roots()) keepers += root->name() == "Keeper";
    EXPECT_EQ(keepers, 1);

    world.loadScene("First");
    // The first frame ends with the load, and the second lets the newly loaded duplicate keeper
    // destroy itself.
    f.frames(2);
    EXPECT_EQ(world.activeSceneNumber(), 0);
    EXPECT_TRUE(keeper);
    EXPECT_NE(world.find("Walls"), nullptr);
    // One entry after three loads means that only the original keeper took the surviving path, and
    // the later copies did not.
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "keeper kept"), 1);
}

// The immediate load reports an unknown scene by throwing. The queued loads, by number or by name,
// do not throw to the caller or out of the frame, and in both forms the current scene stays in
// place.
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

// Two copies of one template are made at different poses, which shows that references inside a
// template resolve within each copy, and that child poses follow the pose given to the copy.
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
    // Each target must be the lid of its own copy. A reference resolved by a search of the whole
    // world could give both recorders the same lid.
    EXPECT_EQ(ra->target.get(), a->findChild("Lid"));
    EXPECT_EQ(rb->target.get(), b->findChild("Lid"));
    EXPECT_EQ(ra->self.get(), a);
    // The lid's offset of (0, 1) turns into (-1, 0), and adding the copy's position (20, 0) gives
    // (19, 0).
    const Vec3 lid = b->findChild("Lid")->position();
    EXPECT_NEAR(lid.x, 19, 1e-5);  // (0, 1) turned 90 degrees about z is (-1, 0)
    EXPECT_NEAR(lid.y, 0, 1e-5);
    // The copy contributes 90 degrees about z, and the lid's own rotation in the template supplies
    // the other 90.
    EXPECT_NEAR(eulerDegrees(b->findChild("Lid")->rotation()).z, 180, 1e-3);
}

// Reads, writes and calls members through the type description alone, using their names as text.
// Looking up an unknown field or operation gives null, so callers must check the result before
// using it.
TEST(Reflection, FieldsAndOperationsByName) {
    CoreFixture f;
    auto* r = f.engine.world().createObject("R")->addComponent<TestRecorder>();
    const TypeInfo& type = r->typeInfo();
    EXPECT_EQ(type.name, "TestRecorder");
    EXPECT_TRUE(type.isBehaviour);
    ASSERT_NE(type.field("count"), nullptr);
    EXPECT_EQ(type.field("count")->kind, FieldKind::integer);
    EXPECT_EQ(valueToText(type.field("count")->get(r)), "0") << "the class default";
    // The write goes through the description and is then read from the member itself, which proves
    // that both refer to the same storage.
    type.field("count")->set(r, 42);
    EXPECT_EQ(r->count, 42);
    EXPECT_EQ(type.field("picture")->assetKind, AssetKind::texture);
    // For a list, the kind says that it holds assets, and assetKind describes its entries.
    EXPECT_EQ(type.field("pictures")->kind, FieldKind::assetList);
    EXPECT_EQ(type.field("pictures")->assetKind, AssetKind::texture);
    EXPECT_EQ(type.field("nothing"), nullptr);

    // The argument must suit the operation's arg kind: empty for Mark, text for MarkText and an
    // integer for MarkInt.
    type.operation("Mark")->call(*r, {});
    type.operation("MarkText")->call(*r, std::string("Restart"));
    type.operation("MarkInt")->call(*r, 12);
    EXPECT_EQ(type.operation("MarkInt")->arg, OpArgKind::integer);
    EXPECT_EQ(type.operation("MarkText")->arg, OpArgKind::text);
    EXPECT_EQ(type.operation("markint"), nullptr) << "names are case-sensitive";
    // Only the last three entries are compared, because adding the component has already traced
    // its create and enable steps.
    const std::vector<std::string> tail(trace().end() - 3, trace().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"recorder Mark", "recorder MarkText Restart",
                                              "recorder MarkInt 12"}));
}

// Scene files that must be refused, with what the message must name.
class BadSceneFiles : public ::testing::Test {
  protected:
    // Writes one case to a temporary file and returns its path. The process id keeps test
    // processes running side by side from sharing a file. Within one process the path is reused,
    // so each call replaces the earlier text, and the caller removes the file.
    std::string write(const std::string& text) {
        const auto path = std::filesystem::temp_directory_path() /
                          ("korvane-bad-scene-" + std::to_string(::getpid()) + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(path) << text;
        return path.string();
    }
};

// Each case loads a good scene first and then a bad file over it. The error must name the file and
// the exact place in it, and the good scene must survive, so a file has to be checked in full
// before anything in the world is replaced.
TEST_F(BadSceneFiles, AreRefusedWithFilePathAndExpectationAndNothingIsLoaded) {
    struct Case {
        std::string json;
        // Slash-separated path to the offending value, with array positions counted from 0. It is
        // empty when the text cannot be parsed, because there is then no document to point into.
        std::string jsonPath;
        std::string mentions;
    };
    // Objects nested `levels` deep, and the path of the one the loader stops at.
    const auto nested = [](int levels) {
        // The first loop opens each object inside the previous one's children, and the second
        // closes them all. With one level the result is {"format": 1, "objects": [{"name": "N",
        // "children": []}]}.
        std::string json = R"({"format": 1, "objects": [)";
        for (int i = 0; i < levels; ++i) json += R"({"name": "N", "children": [)";
        for (int i = 0; i < levels; ++i) json += "]}";
        return json + "]}";
    };
    std::string tooDeepPath = "/objects/0";
    // The root is level 1 and each of the 100 steps goes one deeper, so the path names the object
    // at level 101, the first past the limit. The 21000-level case expects the same path, which
    // shows that the loader stops there instead of descending further.
    for (int i = 1; i <= 100; ++i) tooDeepPath += "/children/0";
    const auto points = [](size_t count) {
        std::string list;
        // Builds entries of the form [i, 0] with commas between them, so a count of 2 gives "[0,
        // 0], [1, 0]". The case below uses 10001, one more than the limit.
        for (size_t i = 0; i < count; ++i) list += (i ? ", [" : "[") + std::to_string(i) + ", 0]";
        return R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TrackProfile", "points": [)" +
               list + "]}]}]}";
    };
    // Several cases differ only in how far the input gets. 1e300 parses as a double but does not
    // fit a float, so its error has a path, whereas 1e400 already overflows in the parser and is
    // reported by line and column, column 41 being its first digit. The component number after '#'
    // starts at 0, so with a single TestRecorder on A, "A#1" refers to nothing.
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
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "pictures": "textures/a.png"}]}]})",
         "/objects/0/components/0/pictures", "an array of paths under assets/"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "pictures": [3]}]}]})",
         "/objects/0/components/0/pictures/0", "a path under assets/ (text)"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "pictures": ["../secret.png"]}]}]})",
         "/objects/0/components/0/pictures/0", "inside assets/"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "pictures": ["textures/none.png"]}]}]})",
         "/objects/0/components/0/pictures/0", "not found"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "pictures": ["templates/crate.json"]}]}]})",
         "/objects/0/components/0/pictures/0", ".png"},
        {R"({"format": 1, "objects": [{"name": "A", "layer": "Lava"}]})", "/objects/0/layer",
         "unknown layer"},
        {R"({"format": 1, "objects": [{"name": "A", "position": [1, 2]}]})", "/objects/0/position",
         "3 numbers"},
        {R"({"format": 1, "objects": [{"template": "templates/none.json"}]})",
         "/objects/0/template", "not found"},
        {R"({"format": 1, "objects": [{"name": "A"}, )", "", "not valid JSON"},
        {R"({"format": "1", "objects": []})", "/format", "format 1"},
        {R"({"format": 1, "objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
         "/objects/0/position/0", "out of a float's range"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder", "speed": -1e39}]}]})",
         "/objects/0/components/0/speed", "out of a float's range"},
        {"{\"format\": 1,\n \"objects\": [{\"name\": \"A\", \"position\": [1e400, 0, 0]}]}", "",
         "at line 2, column 41: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder"}, {"type": "TestKeeper", "partner": "A#99999999999"}]}]})",
         "/objects/0/components/1/partner",
         "from 0 to 2147483647 after '#', found \"99999999999\""},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder"}, {"type": "TestKeeper", "partner": "A#-1"}]}]})",
         "/objects/0/components/1/partner", "a component number"},
        {R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "TestRecorder"}, {"type": "TestKeeper", "partner": "A#1"}]}]})",
         "/objects/0/components/1/partner", "no component #1 of type TestRecorder"},
        {nested(101), tooDeepPath, "objects nest more than 100 levels deep"},
        {nested(21000), tooDeepPath, "objects nest more than 100 levels deep"},
        {points(10001), "/objects/0/components/0/points", "at most 10000 entries, found 10001"},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps one failed load from affecting the next.
        CoreFixture f;
        World& world = f.engine.world();
        world.loadSceneNow("First");
        const size_t before = world.objects().size();
        const std::string file = write(c.json);
        try {
            world.loadSceneFile(file);
            // The text is cut to 200 characters because the nesting and point-count cases are very
            // long.
            ADD_FAILURE() << "accepted: " << c.json.substr(0, 200);
        } catch (const SceneError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file), std::string::npos) << message;
            EXPECT_EQ(e.jsonPath(), c.jsonPath) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
        // An equal object count alone could hide a swap of scenes, so the test also looks for
        // Walls, which belongs to the scene loaded first.
        EXPECT_EQ(world.objects().size(), before)
            << "the scene in place is untouched: " << c.json.substr(0, 200);
        EXPECT_NE(world.find("Walls"), nullptr);
        std::filesystem::remove(file);
    }
}

// The scene list is read while the Engine is being constructed, so a bad list makes the
// constructor throw and no engine exists afterwards.
TEST(BadSceneLists, AreRefusedWithTheFileAndThePlace) {
    struct Case {
        std::string json;
        std::string jsonPath;
        std::string mentions;
    };
    const Case cases[] = {
        {R"({"format": 1, "scenes": []})", "/scenes", "at least one scene"},
        {R"({"format": "1", "scenes": ["First"]})", "/format", "format 1"},
        {R"({"scenes": ["First"]})", "/format", "format 1"},
        {R"({"format": 1, "scenes": ["First", "../../elsewhere"]})", "/scenes/1",
         "\"../../elsewhere\" must be a relative path inside assets/scenes/"},
        {R"({"format": 1, "scenes": ["/etc/passwd"]})", "/scenes/0", "relative path"},
        {R"({"format": 1, "scenes": ["levels\\one"]})", "/scenes/0", "no backslash"},
        {R"({"format": 1, "scenes": [""]})", "/scenes/0", "not empty"},
        {R"({"format": 1, "scenes": [7]})", "/scenes/0", "expected a scene name"},
        {R"({"format": 1, "scenes": ["First", )", "", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder holding just the layers file and this manifest, so nothing
        // else in it can cause the refusal.
        OwnAssets assets;
        assets.write("scenes/manifest.json", c.json);
        const std::string file = (assets.root() / "scenes/manifest.json").string();
        try {
            Engine engine(assets.root().string());
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const SceneError& e) {
            const std::string message = e.what();
            // For the scene list the error carries the full path. Errors from scenes and templates
            // loaded by name carry a path relative to the assets folder, such as
            // "scenes/Huge.json".
            EXPECT_EQ(e.file(), file) << message;
            EXPECT_EQ(e.jsonPath(), c.jsonPath) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
    }
}

// A forward slash inside a scene name is allowed, in contrast to "..", a leading slash or a
// backslash. No file for levels/one is written, so listing a scene does not require its file to
// exist when the engine starts.
TEST(BadSceneLists, ANestedSceneNameStaysAccepted) {
    OwnAssets assets;
    assets.write("scenes/manifest.json", R"({"format": 1, "scenes": ["levels/one"]})");
    Engine engine(assets.root().string());
    EXPECT_EQ(engine.world().sceneList(), std::vector<std::string>{"levels/one"});
}

// Six small templates, each copying the next ten times, would make a million objects.
TEST(TemplateCopies, ThatMultiplyPastTheLimitAreRefusedBeforeFillingMemory) {
    OwnAssets assets;
    // Templates t0 to t4 each hold ten copies of the next one and t5 holds none, so t5 would be
    // built 10 * 10 * 10 * 10 * 10 = 100000 times, well past the limit of 20000 objects.
    for (int level = 0; level < 6; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") + R"({"template": "templates/t)" +
                        std::to_string(level + 1) + R"(.json"})";
        assets.write("templates/t" + std::to_string(level) + ".json",
                     R"({"format": 1, "template": {"name": "T", "children": [)" +
                         (level < 5 ? children : "") + "]}}");
    }
    assets.write("scenes/manifest.json", R"({"format": 1, "scenes": ["Many"]})");
    assets.write("scenes/Many.json",
                 R"({"format": 1, "objects": [{"template": "templates/t0.json"}]})");
    // The call needs no engine, so the cache is not tied to the one created below. Clearing it
    // before and after keeps these templates apart from those of other tests.
    SceneLoader::clearCache();
    Engine engine(assets.root().string());
    try {
        engine.world().loadSceneNow("Many");
        ADD_FAILURE() << "a million objects were accepted";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 20000 objects in one load"),
                  std::string::npos)
            << e.what();
        // The error names the innermost template, not the scene that started the load.
        EXPECT_EQ(e.file(), "templates/t5.json") << e.what();
    }
    // The refused load must not leave the objects it had counted so far in the world.
    EXPECT_TRUE(engine.world().objects().empty());
    SceneLoader::clearCache();
}

// The scene is valid JSON followed by 4 * 1024 * 1024 = 4194304 spaces. Trailing spaces are legal,
// so the size is the only reason to refuse it: the 28 characters of JSON take the file past the
// limit by 28 bytes.
TEST(InputFiles, LargerThanTheLimitAreRefusedWithTheirName) {
    OwnAssets assets;
    assets.write("scenes/manifest.json", R"({"format": 1, "scenes": ["Huge"]})");
    assets.write("scenes/Huge.json",
                 R"({"format": 1, "objects": []})" + std::string(4 * 1024 * 1024, ' '));
    Engine engine(assets.root().string());
    try {
        // The engine starts normally because the oversized file is read only when its scene is
        // loaded.
        engine.world().loadSceneNow("Huge");
        ADD_FAILURE() << "a file past the limit was read";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.file(), "scenes/Huge.json") << e.what();
        EXPECT_NE(std::string(e.what()).find("larger than 4194304 bytes (the limit for a scene "
                                             "file)"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace kv::test
