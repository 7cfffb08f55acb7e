// Trigger entries: once per new overlap, to the behaviours of both objects, for
// a body passing a static trigger, a trigger riding on a body reaching static
// ground, and two triggers meeting.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/physics_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace kv::test {
namespace {

using Entries = std::vector<std::string>;

// Compares whole entries, so "Gate<-Ball" does not count "Gate2<-Ball". The list spans the current
// fixture's life, so counts add up over successive calls to steps.
long countOf(const std::string& entry) {
    const Entries& all = TriggerRecorder::entries();
    return std::count(all.begin(), all.end(), entry);
}

TEST(PhysicsTriggers, EachNewOverlapIsReportedOnceToBothObjects) {
    PhysicsFixture f("triggers.json");
    f.steps(150);  // everything has fallen and lies on the ground for two seconds

    struct Expected {
        const char* receiver;
        const char* other;
        const char* why;
    };
    // Four overlaps, each seen from both sides, make eight rows.
    const Expected expected[] = {
        {"Gate", "Ball", "a body falls through a static trigger"},
        {"Ball", "Gate", "the body hears of it too"},
        {"Gate2", "Sensor", "two triggers meet"},
        {"Sensor", "Gate2", "two triggers meet, the other side"},
        {"Gate2", "Probe", "the sensor's own body passes the gate"},
        {"Probe", "Gate2", "the sensor's own body passes the gate, its side"},
        {"Sensor", "Ground", "a trigger on a body reaches static ground"},
        {"Ground", "Sensor", "static ground hears of the trigger"},
    };
    // A count of exactly 1 matters most for pairs that stay in contact, such as Sensor and Ground,
    // which would pile up entries if each step reported them.
    for (const Expected& e : expected)
        EXPECT_EQ(countOf(std::string(e.receiver) + "<-" + e.other), 1) << e.why;
    // The rows above cannot notice a pair they do not name; the total can.
    EXPECT_EQ(TriggerRecorder::entries().size(), std::size(expected))
        << "solid pairs and a body's own trigger report nothing";
}

TEST(PhysicsTriggers, ATriggerOnAJointedBodyMissesItsNeighbourUntilTheJointGoes) {
    PhysicsFixture f("triggers.json");
    f.steps(10);
    EXPECT_EQ(countOf("Skin<-Arm"), 0) << "jointed bodies pass through each other, triggers too";
    f.engine.world().destroy(&f.component<HingeJoint>("Arm"));
    // Two steps leave room for the joint to go in one frame and the overlap to be reported in the
    // next.
    f.steps(2);
    EXPECT_EQ(countOf("Skin<-Arm"), 1) << "a new overlap once the joint is gone";
    // The overlap lasts through these steps, and the count must not grow.
    f.steps(10);
    EXPECT_EQ(countOf("Skin<-Arm"), 1);
}

TEST(PhysicsTriggers, LeavingAndComingBackIsANewEntry) {
    PhysicsFixture f("triggers.json");
    f.steps(100);
    ASSERT_EQ(countOf("Gate<-Ball"), 1);
    // Lifts the ball out of the gate and above it, so the second fall starts with the pair apart.
    // Its speed is cleared so that it falls from rest again.
    f.object("Ball").setPosition({0, 6, 0});
    f.component<RigidBody>("Ball").setVelocity({0, 0, 0});
    f.steps(100);
    EXPECT_EQ(countOf("Gate<-Ball"), 2);
}

TEST(PhysicsTriggers, EntriesComeInTheSameOrderEveryRun) {
    Entries first;
    for (int run = 0; run < 2; ++run) {
        // Built anew in each pass, so both runs start from the same scene and an empty log.
        PhysicsFixture f("triggers.json");
        f.steps(150);
        // The first run is copied while its fixture is alive, because the destructor empties the
        // list.
        if (run == 0)
            first = TriggerRecorder::entries();
        else
            EXPECT_EQ(TriggerRecorder::entries(), first);
    }
}

TEST(PhysicsTriggers, IgnoredPairsReportNothing) {
    PhysicsFixture f("triggers.json");
    // Both pairs are ignored before the first step, so no overlap has been seen yet. Lookups take
    // the path "Probe/Sensor", while entries carry just the object's name, "Sensor".
    ignoreCollision(f.component<Collider>("Probe/Sensor"), f.component<Collider>("Ground"));
    ignoreCollision(f.component<Collider>("Gate"), f.component<Collider>("Ball"));
    f.steps(150);
    EXPECT_EQ(countOf("Sensor<-Ground"), 0);
    EXPECT_EQ(countOf("Gate<-Ball"), 0);
    EXPECT_EQ(countOf("Sensor<-Gate2"), 1) << "other pairs are untouched";
}

TEST(PhysicsTriggers, AHiddenTriggerReportsNothingAndComesBackWithItsObject) {
    PhysicsFixture f("triggers.json");
    f.object("Gate").setActive(false);
    // The ball falls past the hidden gate here; it has to be lifted again below, or there would be
    // nothing left to enter the gate.
    f.steps(100);
    EXPECT_EQ(countOf("Gate<-Ball"), 0);
    f.object("Gate").setActive(true);
    f.object("Ball").setPosition({0, 6, 0});
    f.component<RigidBody>("Ball").setVelocity({0, 0, 0});
    f.steps(100);
    EXPECT_EQ(countOf("Gate<-Ball"), 1);
}

}  // namespace
}  // namespace kv::test
