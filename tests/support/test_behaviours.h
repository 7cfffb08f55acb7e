// Behaviours used by the engine-core tests: they write what happens to them
// into one shared trace so a test can read the exact order of events.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/scene/reflection.h"

namespace kv::test {

std::vector<std::string>& trace();
std::string assetsRoot();  // tests/fixtures/core/assets

class TestRecorder : public Behaviour {
  public:
    std::string label = "recorder";
    int count = 0;
    float speed = 1;
    Ref<GameObject> target;
    Ref<GameObject> self;
    TextureAsset picture;
    std::vector<TextureAsset> pictures;
    std::vector<Vec2> points;
    Color tint;
    std::vector<Ref<GameObject>> others;
    bool traceTicks = false;  // physics, frame and late ticks go to the trace too

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void setUp() override { note("setUp"); }
    void physicsTick() override {
        if (traceTicks) note("physics");
    }
    void tick() override {
        if (traceTicks) note("tick");
    }
    void lateTick() override {
        if (traceTicks) note("late");
    }
    void overlay() override {
        if (traceTicks) note("overlay");
    }

    void Mark() { note("Mark"); }
    void MarkText(std::string text) { note("MarkText " + text); }
    void MarkInt(int value) { note("MarkInt " + std::to_string(value)); }
    // Uses a reference that may be absent: the rest of the call is skipped.
    void UseTarget() {
        note("UseTarget start");
        target->name();
        note("UseTarget end");
    }

    void note(const std::string& what) { trace().push_back(label + " " + what); }
};

// Keeps its object across scene loads; a later copy destroys itself.
class TestKeeper : public Behaviour {
  public:
    std::string label = "keeper";
    Ref<TestRecorder> partner;  // a component reference: "Object" or "Object#n"
    static Ref<TestKeeper> first;
    void onCreate() override;
};

// Starts a routine from its set-up and reports each of its steps.
class TestRoutines : public Behaviour {
  public:
    float wait = 1;
    RoutineHandle handle;
    void setUp() override { handle = startRoutine(Steps()); }
    Routine Steps();
};

// Wraps the engine for a test, with the fixture assets and no physics.
struct CoreFixture {
    CoreFixture() : engine(assetsRoot()) { trace().clear(); }
    void frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) engine.runFrame(dt);
    }
    Engine engine;
};

}  // namespace kv::test
