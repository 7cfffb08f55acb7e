// Ray casts: the nearest solid collider on the mask's layers; triggers and the
// collider the ray starts inside are passed through.
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"
#include "platform/scene/game_object.h"

namespace kv::test {
namespace {

const Vec3 down{0, -1, 0};

struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    const char* layersLeftOut;   // "" for the default mask
    const char* expectedObject;  // null: no hit
    float expectedDistance;
};

// Distances run from the origin to the surface in world units, whatever the length of the
// direction: from y 3 along {0, -7, 0} the Shell's top at y 2 is 1 away, not 1/7. In the last two
// rows the ray starts inside the wheel at y 1, so only the floor 1 below can stop it: a reach of
// 0.4 misses and 2 hits.
const RayCase rayCases[] = {
    {"hits the floor and reads its tag", {0, 3, 0}, down, 10, "", "Floor", 3},
    {"passes through a trigger", {0, 3, 0}, down, 10, "", "Floor", 3},
    {"too short to reach", {0, 3, 0}, down, 2.5f, "", nullptr, 0},
    {"ignores the collider it starts in", {5, 1, 0}, down, 10, "", "Floor", 1},
    {"a direction of any length", {5, 3, 0}, {0, -7, 0}, 10, "", "Shell", 1},
    {"hits a collider on another layer", {10, 3, 0}, down, 10, "", "Glass", 1.9f},
    {"a mask leaves layers out", {10, 3, 0}, down, 10, "Water", "Floor", 3},
    {"the default mask leaves Ignore Raycast out", {15, 3, 0}, down, 10, "", "Floor", 3},
    {"hits a rigid body", {20, 3, 0}, down, 10, "", "Wheel", 3 - 1.33f},
    {"from inside a wheel down to the ground", {20, 1, 0}, down, 0.4f, "", nullptr, 0},
    {"from inside a wheel, long enough", {20, 1, 0}, down, 2, "", "Floor", 1},
};

TEST(PhysicsRaycast, RaysFindTheNearestSolidColliderOnTheMasksLayers) {
    PhysicsFixture f("rays.json");
    f.steps(1);
    for (const RayCase& c : rayCases) {
        SCOPED_TRACE(c.name);
        uint32_t mask = defaultRaycastLayers();
        // Clears one bit when the row names a layer: layer number 4 gives 1u << 4 = 0x10, and the
        // inverted value keeps the other layers in the mask.
        if (*c.layersLeftOut) mask &= ~(1u << f.layer(c.layersLeftOut));
        RaycastHit hit;
        const bool found = raycast(c.origin, c.direction, c.maxDistance, hit, mask);
        // Rows that expect a miss end here, as the checks below read the hit.
        if (!c.expectedObject) {
            EXPECT_FALSE(found) << (found ? hit.object->name() : "");
            continue;
        }
        // A miss leaves the whole test, not just this row, because the next line dereferences
        // hit.object.
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.object->name(), c.expectedObject);
        EXPECT_EQ(hit.collider, f.object(c.expectedObject).getComponent<Collider>());
        EXPECT_EQ(hit.tag, f.object(c.expectedObject).tag());
        EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
        // Normalised to match the distance: {0, -7, 0} becomes {0, -1, 0}, so 1 along it from (5,
        // 3, 0) is (5, 2, 0).
        const Vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.expectedDistance;
        EXPECT_LT(glm::distance(hit.point, expectedPoint), 1e-3f);
        // One normal serves the whole table because each ray points straight down and meets a
        // level top or the wheel's highest point.
        EXPECT_LT(glm::distance(hit.normal, Vec3(0, 1, 0)), 1e-3f);
    }
}

TEST(PhysicsRaycast, RaysFollowABodyThatMoved) {
    PhysicsFixture f("rays.json");
    // 5 m/s over 50 steps of 0.02 s takes the wheel to about z 5, where the second ray looks for
    // it. A stale pose would still answer at z 0.
    f.component<RigidBody>("Wheel").setVelocity({0, 0, 5});
    f.steps(50);
    RaycastHit hit;
    ASSERT_TRUE(raycast({20, 3, 0}, down, 10, hit));
    EXPECT_EQ(hit.object->name(), "Floor") << "the wheel has rolled away";
    ASSERT_TRUE(raycast({20, 3, 5}, down, 10, hit));
    EXPECT_EQ(hit.object->name(), "Wheel");
}

}  // namespace
}  // namespace kv::test
