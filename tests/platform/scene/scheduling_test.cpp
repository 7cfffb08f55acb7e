// Delayed calls and timed routines against scaled game time.
#include <gtest/gtest.h>

#include "support/test_behaviours.h"

namespace kv::test {
namespace {

int countOf(const std::string& entry) {
    return int(std::count(trace().begin(), trace().end(), entry));
}

// The trace is checked at 29, 31 and 61 frames. At 31 frames (0.517 s) the call due at 0.5 s has
// run alone; at 61 (1.017 s) both calls due at 1.0 s have run too, so calls equal in name and
// delay must not be merged.
TEST(DelayedCalls, SeveralPendingCallsOfOneNameAreIndependent) {
    CoreFixture f;
    auto* r = f.engine.world().createObject("R")->addComponent<TestRecorder>();
    r->invoke("Mark", 0.5f);
    r->invoke("Mark", 1.0f);
    r->invoke("Mark", 1.0f);
    f.frames(29);  // 0.483 s
    EXPECT_EQ(countOf("recorder Mark"), 0);
    f.frames(2);
    EXPECT_EQ(countOf("recorder Mark"), 1);
    f.frames(30);
    EXPECT_EQ(countOf("recorder Mark"), 3);
}

TEST(DelayedCalls, CountScaledTimeIncludingTheCrawlAndTheStop) {
    struct Case {
        float timeScale;
        int frames;
        int expectedCalls;
    };
    // 0.5 s of game time at 1/60 s frames.
    const Case cases[] = {
        {1.0f, 31, 1},       {0.5f, 59, 0},
        {0.5f, 61, 1},       {0.0005f, 30000, 0},  // 0.25 s of game time
        {0.0005f, 60010, 1},                       // a little over 0.5 s of game time
        {0.0f, 100000, 0},
    };
    // A new fixture for each case matters because countOf reads a shared trace: the second case
    // expects 0 right after the first has left a 1. The limits are scale x frames / 60, so at half
    // speed 59 frames give 0.492 s and 61 give 0.508 s.
    for (const Case& c : cases) {
        CoreFixture f;
        f.engine.time().timeScale = c.timeScale;
        auto* r = f.engine.world().createObject("R")->addComponent<TestRecorder>();
        r->invoke("Mark", 0.5f);
        f.frames(c.frames);
        EXPECT_EQ(countOf("recorder Mark"), c.expectedCalls)
            << "time scale " << c.timeScale << ", " << c.frames << " frames";
    }
}

TEST(DelayedCalls, AreDroppedWithTheirObject) {
    CoreFixture f;
    GameObject* object = f.engine.world().createObject("R");
    object->addComponent<TestRecorder>()->invoke("Mark", 0.1f);
    // One frame is about 0.017 s, so the 0.1 s call is still waiting when its object is destroyed.
    // The 30 frames after that run well past its due time.
    f.frames(1);
    f.engine.world().destroy(object);
    f.frames(30);
    EXPECT_EQ(countOf("recorder Mark"), 0);
    // The empty trace alone would also fit a call that stays queued for ever, so the queue itself
    // is checked.
    EXPECT_EQ(f.engine.scheduler().pendingCalls(), 0u);
}

TEST(DelayedCalls, UnknownOperationIsRefusedAtOnce) {
    CoreFixture f;
    auto* r = f.engine.world().createObject("R")->addComponent<TestRecorder>();
    r->invoke("NoSuchThing", 0.1f);
    r->invoke("MarkText", 0.1f);  // needs an argument: cannot be called later
    // No frame has run yet, so the refusal has to happen inside invoke and not when the call falls
    // due.
    EXPECT_EQ(f.engine.scheduler().pendingCalls(), 0u);
}

TEST(Routines, FirstStepAtOnceThenWaitsInScaledTime) {
    CoreFixture f;
    auto* r = f.engine.world().createObject("R")->addComponent<TestRoutines>();
    // Set before the first frame, because the routine starts during that frame and its wait must
    // already be 0.5 s.
    r->wait = 0.5f;
    f.frames(1);  // frame 0: set-up starts the routine
    EXPECT_EQ(trace(), (std::vector<std::string>{"step 1 at 0"}));
    f.engine.time().timeScale = 0.5f;  // 0.5 s now takes 60 frames
    f.frames(58);
    EXPECT_EQ(trace().size(), 1u);
    f.frames(4);
    ASSERT_EQ(trace().size(), 4u);
    // "step 2 at " is ten characters long, so the rest of the entry is the frame number. The range
    // of 59 to 61 leaves one frame of rounding on either side of 60, and the later steps are then
    // measured from the frame actually seen.
    const int step2 = std::stoi(trace()[1].substr(10));
    EXPECT_GE(step2, 59);
    EXPECT_LE(step2, 61);
    EXPECT_EQ(trace()[2], "step 3 at " + std::to_string(step2 + 1)) << "one frame later";
    EXPECT_EQ(trace()[3], "step 4 at " + std::to_string(step2 + 1)) << "the end of that same frame";
    EXPECT_EQ(f.engine.scheduler().liveRoutines(), 0u);
}

TEST(Routines, StoppedByTheirHandle) {
    CoreFixture f;
    auto* r = f.engine.world().createObject("R")->addComponent<TestRoutines>();
    f.frames(1);
    EXPECT_TRUE(r->handle.running());
    r->handle.stop();
    EXPECT_FALSE(r->handle.running());
    f.frames(120);
    // The one entry is the first step, which ran before the stop; 120 frames are two seconds, long
    // enough for a routine still alive to add more.
    EXPECT_EQ(trace().size(), 1u);
    EXPECT_EQ(f.engine.scheduler().liveRoutines(), 0u);
}

TEST(Routines, EndWithTheirObjectAndWhenItIsHidden) {
    for (bool destroy : {true, false}) {
        CoreFixture f;
        GameObject* object = f.engine.world().createObject("R");
        auto* r = object->addComponent<TestRoutines>();
        f.frames(1);
        if (destroy) {
            f.engine.world().destroy(object);
        } else {
            object->setActive(false);
            // Hiding ends the routine at once, before another frame runs. The handle is read on
            // this path alone, since it lives in the component and the other path destroys the
            // object that owns it.
            EXPECT_FALSE(r->handle.running());
            object->setActive(true);  // showing it again does not bring the routine back
        }
        f.frames(120);
        EXPECT_EQ(trace().size(), 1u) << (destroy ? "destroyed" : "hidden");
    }
}

}  // namespace
}  // namespace kv::test
