// A scene's template copy that starts inactive is built at its first activation: it must
// then be what a copy built at load would be, in the same place of every order.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/scene/own_assets.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"
#include "support/test_behaviours.h"

namespace kv::test {
namespace {

// Switches its target on at its first frame tick.
class TestSwitch : public Behaviour {
  public:
    Ref<GameObject> target;
    void tick() override {
        // The line is written on each tick, before the target is looked at, so the trace counts
        // how often this behaviour ticked even when it has nothing left to switch.
        trace().push_back("switch tick");
        // An empty target is left alone, and so is one already on, so ticks after the first change
        // nothing.
        if (target && !target->activeSelf()) target->setActive(true);
    }
};

// Registering the field is what lets a scene file fill `target` by name, as the Switching scene
// does.
KV_TYPE(TestSwitch) {
    t.field("target", &TestSwitch::target);
}

// A course: its root and a flag that point at each other, and a hidden part of its own.
const char* const courseTemplate = R"({"format": 1, "template": {"name": "Course",
    "components": [{"type": "TestRecorder", "label": "course", "traceTicks": true,
                    "self": "Course", "target": "Course/Flag"}],
    "children": [
        {"name": "Flag", "position": [2, 0, 0],
         "components": [{"type": "TestRecorder", "label": "FLAG", "traceTicks": true,
                         "target": "Course"}]},
        {"name": "Hidden", "active": false,
         "components": [{"type": "TestRecorder", "label": "hidden"}]}]}})";

// Name and label are pasted into the JSON without escaping, so they must hold no quotes or
// backslashes. recorder("Before", "before") gives one object named Before whose recorder traces
// its steps and ticks under "before".
std::string recorder(const std::string& name, const std::string& label) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "TestRecorder", "label": ")" +
           label + R"(", "traceTicks": true}]})";
}

// Before, the course (`copy`), After.
std::string courseScene(const std::string& copy) {
    // `copy` is pasted in as it stands, so it may hold several objects parted by commas, as the
    // test of rewritten files uses it.
    return R"({"format": 1, "objects": [)" + recorder("Before", "before") + ", " + copy + ", " +
           recorder("After", "after") + "]}";
}

struct CourseAssets : OwnAssets {
    CourseAssets() {
        // The manifest names Switching and Watched as well, though the tests that load them write
        // those files themselves.
        write("scenes/manifest.json",
              R"({"format": 1, "scenes": ["Lazy", "Eager", "Switching", "Watched"]})");
        write("templates/course.json", courseTemplate);
        // The copy itself starts inactive: it waits for its activation.
        write("scenes/Lazy.json",
              courseScene(R"({"template": "templates/course.json", "name": "Copy",
                              "position": [1, 0, 0], "active": false})"));
        // An active copy under an inactive holder is built at load, as every copy was.
        write("scenes/Eager.json", courseScene(R"({"name": "Holder", "active": false,
            "children": [{"template": "templates/course.json", "name": "Copy",
                          "position": [1, 0, 0]}]})"));
        // All the tests use the same file names with different contents, so the loader's cache is
        // emptied once the files are written, and again in the destructor for whoever loads next.
        SceneLoader::clearCache();
    }
    ~CourseAssets() { SceneLoader::clearCache(); }
};

// Each object of the tree under `root` in the world's order: path below the root, pose,
// active flag, and its recorders with what their references point at.
std::vector<std::string> describeTree(const World& world, const GameObject& root) {
    std::vector<std::string> lines;
    const std::string prefix = root.path();
    // The root's own path is cut off, so Flag reads "/Flag" whether the copy stands alone or under
    // Holder, and the root itself reads as an empty string. The min keeps substr from throwing for
    // an object whose path is shorter than the root's.
    const auto below = [&](const GameObject* o) {
        return o ? o->path().substr(std::min(prefix.size(), o->path().size())) : "(none)";
    };
    for (const auto& o : world.objects()) {
        // This keeps the paths that begin with the root's path. The test compares characters, so
        // the scenes described here must have no other object whose path starts the same way.
        if (o->path().rfind(prefix, 0) != 0) continue;
        // std::to_string writes six decimals, which is why the expected lines say "1.000000". The
        // position is the one in the world: Flag, 2 from a root at 1, is listed at 3.
        std::string line = below(o.get()) + " at " + std::to_string(o->position().x) +
                           (o->activeSelf() ? " active" : " inactive");
        for (const auto& c : o->components()) {
            line += " " + c->typeInfo().name;
            // A recorder adds its label and references; any other component is listed by its type
            // name alone.
            if (const auto* r = dynamic_cast<const TestRecorder*>(c.get()))
                line += "(" + r->label + " -> " + below(r->target.get()) + ", self " +
                        below(r->self.get()) + ")";
        }
        lines.push_back(line);
    }
    return lines;
}

// Both parts are plain strings, so two activations can be compared after their engines and worlds
// are gone.
struct Activation {
    std::vector<std::string> tree;
    std::vector<std::string> trace;  // from the activation through the next frame
};

Activation activate(const std::string& scene, const std::string& switchedOn) {
    CourseAssets assets;
    Engine engine(assets.root().string());
    World& world = engine.world();
    world.loadSceneNow(scene);
    // This frame lets Before and After have their set-ups first. With the trace cleared next, what
    // remains belongs to the activation and the frame that follows it.
    engine.runFrame(1.0f / 60);
    trace().clear();
    world.findByPath(switchedOn)->setActive(true);
    engine.runFrame(1.0f / 60);
    // The copy is looked up by its name because the two scenes keep it in different places: at the
    // top in Lazy, under Holder in Eager.
    GameObject* copy = world.find("Copy");
    // A fatal assertion can't be used in a function that returns a value, so a missing copy is
    // reported here and gives an empty tree below.
    EXPECT_NE(copy, nullptr);
    return {copy ? describeTree(world, *copy) : std::vector<std::string>{}, trace()};
}

TEST(DeferredCopies, WaitUnbuiltUntilTheirFirstActivation) {
    CourseAssets assets;
    Engine engine(assets.root().string());
    World& world = engine.world();
    // The trace is shared by the tests, so lines from an earlier one are dropped before the load
    // is recorded.
    trace().clear();
    world.loadSceneNow("Lazy");
    GameObject* copy = world.findByPath("Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->awaitsBuilding());
    EXPECT_TRUE(copy->components().empty());
    EXPECT_TRUE(copy->children().empty());
    // The name and position come from the scene's own entry, so they are already right while the
    // template's contents are still to be built.
    EXPECT_EQ(copy->position(), Vec3(1, 0, 0));
    // The lines are those of Before and After alone: nothing of the course has been created, and
    // set-ups wait for a frame.
    EXPECT_EQ(trace(), (std::vector<std::string>{"before create", "before enable", "after create",
                                                 "after enable"}));
    copy->setActive(true);
    EXPECT_FALSE(copy->awaitsBuilding());
    // The copy stands at 1 and the template puts Flag 2 further along, giving 3.
    EXPECT_EQ(world.find("Copy/Flag")->position(), Vec3(3, 0, 0));
    EXPECT_EQ(world.findByPath("Copy/Hidden")->activeInHierarchy(), false);
}

TEST(DeferredCopies, AreAtTheirFirstActivationWhatACopyBuiltAtLoadIs) {
    const Activation lazy = activate("Lazy", "Copy");
    const Activation eager = activate("Eager", "Holder");
    EXPECT_EQ(lazy.tree, eager.tree);
    EXPECT_EQ(lazy.trace, eager.trace);
    // Equal trees could still be equally wrong, so the contents are spelled out. The template's
    // "Course" and "Course/Flag" must have come to mean this copy, though it is named Copy: they
    // show as an empty path and "/Flag". "(none)" is a reference that was never set.
    const std::vector<std::string> tree = {
        " at 1.000000 active TestRecorder(course -> /Flag, self )",
        "/Flag at 3.000000 active TestRecorder(FLAG -> , self (none))",
        "/Hidden at 1.000000 inactive TestRecorder(hidden -> (none), self (none))"};
    EXPECT_EQ(lazy.tree, tree);
    // Creation steps at the activation, in the file's order; set-ups and ticks in the scene's
    // creation order: the course between Before and After.
    const std::vector<std::string> firstSteps = {"course create", "course enable", "FLAG create",
                                                 "FLAG enable",   "course setUp",  "FLAG setUp"};
    // std::equal reads as many lines from the trace as firstSteps has, so a shorter trace must end
    // the test here.
    ASSERT_GE(lazy.trace.size(), firstSteps.size());
    EXPECT_TRUE(std::equal(firstSteps.begin(), firstSteps.end(), lazy.trace.begin()));
    std::vector<std::string> ticks;
    // The filter leaves out the set-ups, since the order of ticks across the whole scene is what
    // is checked next.
    std::copy_if(lazy.trace.begin(), lazy.trace.end(), std::back_inserter(ticks),
                 [](const std::string& line) { return line.ends_with(" tick"); });
    EXPECT_EQ(ticks,
              (std::vector<std::string>{"before tick", "course tick", "FLAG tick", "after tick"}));
}

TEST(DeferredCopies, TakeTheCreationOrderOfTheirPlaceInTheScene) {
    CourseAssets assets;
    Engine engine(assets.root().string());
    World& world = engine.world();
    world.loadSceneNow("Lazy");
    GameObject* copy = world.findByPath("Copy");
    copy->setActive(true);
    // The number is read from the recorder on each object, so it also shows the order of
    // components the activation created after the rest of the scene.
    const auto orderOf = [&](const char* path) {
        return world.findByPath(path)->getComponent<TestRecorder>()->creationOrder();
    };
    EXPECT_LT(orderOf("Before"), orderOf("Copy"));
    EXPECT_LT(orderOf("Copy"), orderOf("Copy/Flag"));
    // Hidden is the last object of the course, and After existed before the course was built, yet
    // After must still count as the later one.
    EXPECT_LT(orderOf("Copy/Hidden"), orderOf("After"));
    // A component added later comes after everything there was.
    EXPECT_GT(copy->addComponent<TestRecorder>()->creationOrder(), orderOf("After"));
}

TEST(DeferredCopies, SwitchedOnDuringATickLetNoBehaviourTickTwice) {
    CourseAssets assets;
    // The copy stands ahead of Switch, so building it puts new behaviours in front of the one that
    // is ticking. A loop that went by position alone would meet the switch or its neighbour a
    // second time.
    assets.write("scenes/Switching.json", R"({"format": 1, "objects": [
        {"template": "templates/course.json", "name": "Copy", "active": false},
        {"name": "Switch", "components": [{"type": "TestSwitch", "target": "Copy"},
                                          {"type": "TestRecorder", "label": "after",
                                           "traceTicks": true}]}]})");
    Engine engine(assets.root().string());
    engine.world().loadSceneNow("Switching");
    trace().clear();
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "switch tick"), 1);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "after tick"), 1);
    // The course was switched on in the tick: its set-ups run before its first ticks, next frame.
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "course tick"), 0);
    engine.runFrame(1.0f / 60);
    // The trace isn't cleared between the frames, so 1 is the total over both: none in the first
    // frame and one in the second.
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "course tick"), 1);
}

TEST(DeferredCopies, ThatTheScenesReferencesReachIntoAreBuiltAtLoad) {
    struct Case {
        const char* target;
        bool builtAtLoad;
    };
    // Flag doesn't exist until the copy is built, so a reference to it needs the whole copy at
    // load. The copy's own object is there from the start and can be pointed at while it waits.
    const Case cases[] = {
        {"Copy/Flag", true},  // an object inside it
        {"Copy", false},      // the copy alone, as the level list names its levels
    };
    // Each case gets its own files and engine, because the Watched scene is written anew with the
    // case's target.
    for (const Case& c : cases) {
        CourseAssets assets;
        assets.write("scenes/Watched.json", std::string(R"({"format": 1, "objects": [
            {"template": "templates/course.json", "name": "Copy", "active": false},
            {"name": "Watcher", "components": [{"type": "TestRecorder", "target": ")") +
                                                c.target + R"("}]}]})");
        Engine engine(assets.root().string());
        World& world = engine.world();
        world.loadSceneNow("Watched");
        EXPECT_EQ(world.findByPath("Copy")->awaitsBuilding(), !c.builtAtLoad) << c.target;
        EXPECT_EQ(world.find("Watcher")->getComponent<TestRecorder>()->target.get(),
                  world.findByPath(c.target))
            << c.target;
        if (c.builtAtLoad) {
            // The three are the copy itself, Flag and Hidden.
            EXPECT_EQ(describeTree(world, *world.findByPath("Copy")).size(), 3u);
            // Watcher comes after the copy in the file, so Flag and Hidden must have gone in
            // before it and not at the end of the list.
            EXPECT_EQ(world.objects().back()->name(), "Watcher") << "built in its place";
        }
    }
}

TEST(DeferredCopies, OfABadTemplateAreRefusedAtLoad) {
    CourseAssets assets;
    assets.write("templates/course.json", R"({"format": 1, "template": {"name": "Course",
        "children": [{"name": "Flag", "components": [{"type": "TestRecorder", "bogus": 1}]}]}})");
    Engine engine(assets.root().string());
    World& world = engine.world();
    try {
        // The copy in Lazy is inactive and would not be built yet, but its template must be
        // checked all the same, so the error comes at load and not in the middle of play.
        world.loadSceneNow("Lazy");
        ADD_FAILURE() << "a bad template was accepted";
    } catch (const SceneError& e) {
        // The error names the template's file and the place within it, not the scene that asked
        // for the copy: first child, first component, the field "bogus".
        EXPECT_EQ(e.file(), "templates/course.json") << e.what();
        EXPECT_EQ(e.jsonPath(), "/template/children/0/components/0/bogus") << e.what();
    }
    // Before is listed ahead of the copy in the scene, so an empty world shows that a failed load
    // leaves no part of it behind.
    EXPECT_TRUE(world.objects().empty());
}

TEST(DeferredCopies, AndScenesAreReadAgainOnceTheirFilesChanged) {
    CourseAssets assets;
    Engine engine(assets.root().string());
    World& world = engine.world();
    const auto labelOf = [&](const char* path) {
        return world.findByPath(path)->getComponent<TestRecorder>()->label;
    };
    world.loadSceneNow("Lazy");
    // Building the copy makes sure the template has been read in full once, so the second load has
    // something old it could wrongly reuse.
    world.findByPath("Copy")->setActive(true);
    EXPECT_EQ(labelOf("Copy/Flag"), "FLAG");

    std::string course = courseTemplate;
    // The search respects case, so it finds the label "FLAG" and passes over the name "Flag";
    // "before" below likewise misses the name "Before".
    course.replace(course.find("FLAG"), 4, "flag, rewritten");
    assets.write("templates/course.json", course);
    // One copy waits and one is built during the load, so both ways of reading the template have
    // to see the new file.
    std::string scene = courseScene(R"({"template": "templates/course.json", "name": "Copy",
                                        "active": false}, {"template": "templates/course.json",
                                        "name": "Shown"})");
    scene.replace(scene.find("before"), 6, "before, rewritten");
    assets.write("scenes/Lazy.json", scene);
    // No cache is cleared between the two loads, so the loader has to notice the changed files by
    // itself.
    world.loadSceneNow("Lazy");
    EXPECT_EQ(labelOf("Before"), "before, rewritten");
    EXPECT_EQ(labelOf("Shown/Flag"), "flag, rewritten");
    world.findByPath("Copy")->setActive(true);
    EXPECT_EQ(labelOf("Copy/Flag"), "flag, rewritten");
}

// The template was sound at load but broken before the copy's activation: the copy stays
// empty, with none of the new file's half built.
TEST(DeferredCopies, WhoseTemplateBrokeSinceTheLoadStayEmpty) {
    CourseAssets assets;
    Engine engine(assets.root().string());
    World& world = engine.world();
    world.loadSceneNow("Lazy");
    // The root's own recorder is sound and the mistake lies in the child after it. A build that
    // kept what it had made before the error would leave that recorder on the copy.
    assets.write("templates/course.json", R"({"format": 1, "template": {"name": "Course",
        "components": [{"type": "TestRecorder", "label": "course"}],
        "children": [{"name": "Flag", "components": [{"type": "TestRecorder", "bogus": 1}]}]}})");
    GameObject* copy = world.findByPath("Copy");
    copy->setActive(true);
    EXPECT_TRUE(copy->activeInHierarchy());
    // The failed build still ends the waiting: the copy is active and keeps its name, but stays
    // without components or children.
    EXPECT_FALSE(copy->awaitsBuilding());
    EXPECT_TRUE(copy->components().empty());
    EXPECT_TRUE(copy->children().empty());
    EXPECT_EQ(copy->name(), "Copy");
    // The failure must stay with the copy: a frame can still be run, and the rest of the scene is
    // there after it.
    engine.runFrame(1.0f / 60);
    EXPECT_NE(world.find("After"), nullptr);
}

}  // namespace
}  // namespace kv::test
