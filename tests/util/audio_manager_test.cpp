// The audio holder survives scene loads and stays single.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "util/audio_manager.h"

namespace kv::test {
namespace {

// Loads small fixture scenes in turn and checks that one audio holder stays registered while the
// scenes around it are replaced. Each test keeps the holder it met first, runs a frame after
// further loads, then counts the live holders and compares the registered one with it. One test
// starts from a holder in a scene, the other from a holder added by code to an inactive object.
std::string utilFixture(const std::string& file) {
    return std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/util/" + file;
}

// Destroyed objects can still be in the world's list, so they are skipped. Inactive objects are
// counted.
int holders(const World& world) {
    int count = 0;
    for (const auto& object : world.objects())
        if (!object->destroyed() && object->getComponent<AudioManager>()) ++count;
    return count;
}

struct HolderFixture {
    void frame() { engine.runFrame(1.0f / 60); }
    Engine engine{std::string(KORVANE_SOURCE_DIR) + "/assets"};
    // Initialised from the engine, so it must stay declared below it.
    World& world = engine.world();
};

TEST(AudioManager, ASecondSceneWithItsOwnHolderLeavesOnlyTheFirst) {
    HolderFixture f;
    f.world.loadSceneFile(utilFixture("holder_first.json"));
    Ref<AudioManager> first(AudioManager::instance());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().findChild("Track") != nullptr, true);
    f.frame();

    f.world.loadSceneFile(utilFixture("holder_second.json"));
    f.frame();
    EXPECT_EQ(holders(f.world), 1);
    EXPECT_EQ(AudioManager::instance(), first.get()) << "the first holder stays";
    EXPECT_NE(f.world.find("Music/Track"), nullptr) << "with what it carries";
    EXPECT_EQ(f.world.find("Music/OtherTrack"), nullptr) << "the copy went with its object";
    EXPECT_NE(f.world.find("Floor2"), nullptr) << "the rest of the second scene is loaded";
    EXPECT_EQ(f.world.find("Floor"), nullptr);

    // The holder must first outlast a scene that has none. The scene it came from is then loaded
    // again, bringing a second copy that has to give way.
    f.world.loadSceneFile(utilFixture("no_holder.json"));
    f.world.loadSceneFile(utilFixture("holder_first.json"));
    f.frame();
    EXPECT_EQ(holders(f.world), 1);
    EXPECT_EQ(AudioManager::instance(), first.get()) << "even against a copy of its own scene";
}

TEST(AudioManager, TheAccessorFindsAHolderNoSceneRegisteredYet) {
    HolderFixture f;
    f.world.loadSceneFile(utilFixture("no_holder.json"));
    EXPECT_EQ(AudioManager::instance(), nullptr) << "no scene carries one";

    GameObject* hidden = f.world.createObject("HiddenMusic");
    // Hiding the object before the component is added matters: the lookup below then has to find a
    // holder that has not registered itself.
    hidden->setActive(false);  // not created yet: it registered nothing
    auto* holder = hidden->addComponent<AudioManager>();
    EXPECT_EQ(AudioManager::instance(), holder) << "found among the live objects, active or not";

    f.world.loadSceneFile(utilFixture("holder_second.json"));
    f.frame();
    EXPECT_NE(f.world.findByPath("HiddenMusic"), nullptr) << "marked to survive the load";
    EXPECT_EQ(holders(f.world), 1);
    EXPECT_EQ(AudioManager::instance(), holder);

    hidden->setActive(true);  // its own creation step finds itself registered
    f.frame();
    EXPECT_EQ(holders(f.world), 1);
    EXPECT_EQ(AudioManager::instance(), holder);
}

}  // namespace
}  // namespace kv::test
