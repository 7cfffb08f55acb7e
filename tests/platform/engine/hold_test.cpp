// While a system holds the game (a full-screen advert), no behaviour ticks, no
// physics steps and no scaled time passes; only the systems' own turns run. When
// it lets go, everything carries on from where it stood.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/physics_fixture.h"
#include "support/test_behaviours.h"

namespace kv::test {
namespace {

struct Holder : EngineSystem {
    bool holding = false;
    int frameStarts = 0;
    int renders = 0;
    void frameStart() override { ++frameStarts; }
    void render() override { ++renders; }
    bool holdsGame() const override { return holding; }
};

int countOf(const std::string& entry) {
    return int(std::count(trace().begin(), trace().end(), entry));
}

TEST(EngineHold, NothingOfTheGameRunsWhileHeldAndAllResumesWhereItWas) {
    PhysicsFixture f("free_bodies.json");
    trace().clear();
    Holder holder;
    f.engine.addSystem(&holder);
    auto& cube = f.component<RigidBody>("Cube");
    cube.setVelocity({1, 0, 0});
    auto* recorder = f.engine.world().createObject("R")->addComponent<TestRecorder>();
    recorder->traceTicks = true;
    recorder->invoke("Mark", 0.1f);
    f.steps(3);  // 0.06 s of game time
    const int ticksBefore = countOf("recorder tick");
    const int physicsBefore = countOf("recorder physics");
    const double timeBefore = f.engine.time().time;
    const double realBefore = f.engine.time().unscaledTime;
    const float xBefore = cube.position().x;

    holder.holding = true;
    for (int i = 0; i < 100; ++i) f.engine.runFrame(0.02f);  // 2 s of real time
    EXPECT_TRUE(f.engine.time().held);
    EXPECT_EQ(countOf("recorder tick"), ticksBefore);
    EXPECT_EQ(countOf("recorder physics"), physicsBefore);
    EXPECT_EQ(countOf("recorder late"), ticksBefore);
    EXPECT_EQ(countOf("recorder Mark"), 0) << "the delayed call waits in scaled time";
    EXPECT_EQ(f.engine.time().time, timeBefore);
    EXPECT_EQ(f.engine.time().delta, 0);
    EXPECT_NEAR(f.engine.time().unscaledTime - realBefore, 2.0, 1e-4) << "real time goes on";
    EXPECT_EQ(cube.position().x, xBefore);
    EXPECT_EQ(holder.frameStarts, 103);
    EXPECT_EQ(holder.renders, 103) << "the platform keeps drawing";

    holder.holding = false;
    f.steps(1);
    EXPECT_FALSE(f.engine.time().held);
    EXPECT_EQ(countOf("recorder tick"), ticksBefore + 1);
    EXPECT_EQ(countOf("recorder physics"), physicsBefore + 1);
    EXPECT_NEAR(cube.position().x, xBefore + 0.02f, 1e-5f) << "one step on from where it stood";
    EXPECT_EQ(countOf("recorder Mark"), 0);
    f.steps(2);  // 0.12 s of game time in all
    EXPECT_EQ(countOf("recorder Mark"), 1);
    f.engine.removeSystem(&holder);
}

}  // namespace
}  // namespace kv::test
