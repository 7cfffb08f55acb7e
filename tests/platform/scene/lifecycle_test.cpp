// The behaviour lifecycle and the frame order.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "support/test_behaviours.h"

namespace kv::test {
namespace {

using Trace = std::vector<std::string>;

// Adding a component to an active object runs its create and enable steps inside addComponent,
// while set-up waits for the next frame. The frame lasts 0.02 s, one physics step, so each
// per-frame entry appears exactly once.
TEST(Lifecycle, CreationEnableAndSetUpComeBeforeTheFirstTick) {
    CoreFixture f;
    GameObject* object = f.engine.world().createObject("Thing");
    auto* recorder = object->addComponent<TestRecorder>();
    recorder->traceTicks = true;
    EXPECT_EQ(trace(), (Trace{"recorder create", "recorder enable"}));
    f.frames(1, 0.02f);
    EXPECT_EQ(trace(),
              (Trace{"recorder create", "recorder enable", "recorder setUp", "recorder physics",
                     "recorder tick", "recorder late", "recorder overlay"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedAtItsFirstActivation) {
    CoreFixture f;
    GameObject* parent = f.engine.world().createObject("Parent");
    parent->setActive(false);
    GameObject* child = f.engine.world().createObject("Child", parent);
    child->addComponent<TestRecorder>();
    f.frames(2);
    EXPECT_TRUE(trace().empty()) << "nothing runs for an object hidden by its parent";
    EXPECT_FALSE(child->activeInHierarchy());

    // Activating the parent creates and enables the child's recorder at once, and the next frame
    // sets it up. The second off and on adds only disable and enable, because creation and set-up
    // are not repeated.
    parent->setActive(true);
    f.frames(1);
    parent->setActive(false);
    parent->setActive(true);
    f.frames(1);
    EXPECT_EQ(trace(), (Trace{"recorder create", "recorder enable", "recorder setUp",
                              "recorder disable", "recorder enable"}))
        << "creation and set-up once, enable each time";
}

TEST(Lifecycle, DestructionHappensAtTheEndOfTheFrameAndReferencesReadAbsent) {
    CoreFixture f;
    World& world = f.engine.world();
    GameObject* object = world.createObject("Doomed");
    GameObject* child = world.createObject("Child", object);
    auto* recorder = object->addComponent<TestRecorder>();
    // The handles are taken before the destroy, since the raw pointers must not be followed once
    // the frame has ended, whereas a Ref can still be asked whether its target exists.
    Ref<GameObject> objectRef(object), childRef(child);
    Ref<TestRecorder> recorderRef(recorder);
    f.frames(1);

    world.destroy(object);
    EXPECT_TRUE(objectRef) << "still there until the end of the frame";
    EXPECT_EQ(world.find("Doomed"), object);
    f.frames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(world.find("Doomed"), nullptr);
    EXPECT_EQ(trace().back(), "recorder disable");
    // Going through an absent Ref throws instead of reaching the destroyed component.
    EXPECT_THROW(recorderRef->Mark(), MissingReference);
}

TEST(Lifecycle, DestroyingOneComponentKeepsItsObject) {
    CoreFixture f;
    GameObject* object = f.engine.world().createObject("Holder");
    Ref<TestRecorder> a(object->addComponent<TestRecorder>());
    Ref<TestRoutines> b(object->addComponent<TestRoutines>());
    f.frames(1);
    f.engine.world().destroy(a.get());
    // Destruction waits for the end of the frame, so this second request reaches a component that
    // is already marked.
    f.engine.world().destroy(a.get());  // twice is harmless
    f.frames(1);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_EQ(object->components().size(), 1u);
}

// One of each entry point, traced per frame step. Everything is scheduled in the
// first frame to happen in the second.
class FrameOrderProbe : public Behaviour {
  public:
    int ticks = 0;
    void setUp() override {
        // Both are scheduled during the first frame's set-up and fall due in the second, between
        // tick and lateTick.
        invoke("Delayed", 0.01f);
        startRoutine(NextFrame());
    }
    void physicsTick() override { trace().push_back("2 physics"); }
    void tick() override {
        trace().push_back("3 tick");
        // The second tick belongs to the second frame, so the end-of-frame routine first runs in
        // the frame whose trace is checked.
        if (++ticks == 2) startRoutine(EndOfFrame());
    }
    void lateTick() override { trace().push_back("5 late"); }
    void overlay() override { trace().push_back("6 overlay"); }
    void Delayed() { trace().push_back("4 delayed call"); }
    Routine NextFrame() {
        co_await nextFrame();
        trace().push_back("4 routine");
    }
    Routine EndOfFrame() {
        co_await endOfFrame();
        trace().push_back("7 end of frame");
        // A destroy requested this late still takes effect in the same frame, which is why
        // onDisable supplies the last entry.
        world().destroy(&gameObject());
    }
    void onDisable() override { trace().push_back("8 destruction"); }
};
// Registering the method under its name is what lets invoke find it from the text "Delayed".
KV_TYPE(FrameOrderProbe) {
    t.op("Delayed", &FrameOrderProbe::Delayed);
}

TEST(FrameOrder, EveryStepRunsInItsPlace) {
    CoreFixture f;
    f.engine.world().createObject("Probe")->addComponent<FrameOrderProbe>();
    f.frames(1, 0.02f);
    // Drops the first frame's entries, leaving only the second frame to compare.
    trace().clear();
    f.frames(1, 0.02f);
    EXPECT_EQ(trace(), (Trace{"2 physics", "3 tick", "4 delayed call", "4 routine", "5 late",
                              "6 overlay", "7 end of frame", "8 destruction"}));
}

TEST(FrameOrder, PhysicsTicksFollowScaledTime) {
    CoreFixture f;
    auto* recorder = f.engine.world().createObject("R")->addComponent<TestRecorder>();
    recorder->traceTicks = true;
    auto physicsTicks = [] {
        return std::count(trace().begin(), trace().end(), "recorder physics");
    };
    f.frames(60);  // one second at 60 frames per second: 50 steps of 0.02 s
    EXPECT_EQ(physicsTicks(), 50);
    trace().clear();
    // At half speed 60 frames advance scaled time by 0.5 s, and 0.5 / 0.02 gives 25 steps. A scale
    // of 0 gives none.
    f.engine.time().timeScale = 0.5f;
    f.frames(60);
    EXPECT_EQ(physicsTicks(), 25);
    trace().clear();
    f.engine.time().timeScale = 0;
    f.frames(60);
    EXPECT_EQ(physicsTicks(), 0);
}

TEST(FrameOrder, AFailingEntryPointSkipsOnlyItsRestAndTheGameGoesOn) {
    CoreFixture f;
    auto* recorder = f.engine.world().createObject("R")->addComponent<TestRecorder>();
    // The target is never assigned, so each UseTarget call traces its start and then fails. Thirty
    // frames cover 0.5 s, enough for all three calls, and Mark shows that later calls still run.
    recorder->invoke("UseTarget", 0.1f);
    recorder->invoke("UseTarget", 0.15f);
    recorder->invoke("Mark", 0.2f);
    setLogLevel(LogLevel::info);
    ::testing::internal::CaptureStderr();
    f.frames(30);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(trace(),
              (Trace{"recorder create", "recorder enable", "recorder setUp",
                     "recorder UseTarget start", "recorder UseTarget start", "recorder Mark"}));
    EXPECT_NE(logged.find("R:TestRecorder UseTarget: reference not set (absent: target, self)"),
              std::string::npos)
        << logged;
    // Searches again from just past the first match. The trace holds two starts, so the single
    // message comes from the log dropping a repeat, not from the second call being skipped.
    EXPECT_EQ(logged.find("UseTarget", logged.find("UseTarget") + 1), std::string::npos)
        << "logged once: " << logged;
}

}  // namespace
}  // namespace kv::test
