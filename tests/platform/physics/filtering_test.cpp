// Collision filtering changed at run time, for bodies resting on each other:
// layer pairs (kept for the run of the app, across scene loads) and collider pairs.
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace kv::test {
namespace {

// The layer matrix outlives every world: each test starts from and leaves the
// layers it uses colliding.
struct FilteringFixture : PhysicsFixture {
    // Collisions are restored before the first step. A pair left ignored would let the crates fall
    // through before they could come to rest.
    FilteringFixture() : PhysicsFixture("filtering.json") {
        collideAgain();
        steps(150);  // all asleep
    }
    // This runs even when a failed assertion leaves the test early, so a changed matrix does not
    // leak into the next test.
    ~FilteringFixture() { collideAgain(); }
    void collideAgain() {
        for (const char* a : {"Track", "Ragdoll", "Motorcycle"})
            for (const char* b : {"Track", "Ragdoll", "Motorcycle"})
                ignoreLayerCollision(layer(a), layer(b), false);
    }
    float height(const std::string& path) { return object(path).position().y; }
};

TEST(PhysicsFiltering, ALayerPairIgnoredAtRunTimeLetsRestingBodiesThrough) {
    FilteringFixture f;
    ASSERT_NEAR(f.height("Crate"), 0.5f, 0.01f);
    ASSERT_TRUE(f.component<RigidBody>("Crate").isSleeping());
    // The crate is asleep, so the change must also wake it or it would stay hanging on a contact
    // that no longer counts.
    ignoreLayerCollision(f.layer("Ragdoll"), f.layer("Track"));
    EXPECT_TRUE(layerCollisionIgnored(f.layer("Track"), f.layer("Ragdoll"))) << "both ways";
    f.steps(25);
    EXPECT_LT(f.height("Crate"), -0.5f) << "falls through the ground it lay on";
    EXPECT_NEAR(f.height("Crate2"), 0.5f, 0.01f) << "other layers still collide";
}

TEST(PhysicsFiltering, ALayerIgnoringItselfAndCollidingAgain) {
    FilteringFixture f;
    // Upper rests at 1.5 on Lower at 0.5. Below 0.9 the two overlap, while the ground is on
    // another layer and still carries Lower.
    ignoreLayerCollision(f.layer("Motorcycle"), f.layer("Motorcycle"));
    f.steps(25);
    EXPECT_LT(f.height("Upper"), 0.9f) << "sinks into the crate below";
    EXPECT_NEAR(f.height("Lower"), 0.5f, 0.01f) << "still on the ground";

    ignoreLayerCollision(f.layer("Motorcycle"), f.layer("Motorcycle"), false);
    // Upper is lifted clear first, so it lands from above instead of being pushed out of the box
    // it had sunk into.
    f.object("Upper").setPosition({10, 3, 0});
    f.steps(100);
    EXPECT_NEAR(f.height("Upper"), 1.5f, 0.02f) << "lands on it again";
}

TEST(PhysicsFiltering, TheLayerMatrixIsKeptAcrossSceneLoads) {
    FilteringFixture f;
    ignoreLayerCollision(f.layer("Ragdoll"), f.layer("Track"));
    // The matrix is changed before the load and left alone afterwards, so a falling crate can come
    // just from the kept setting.
    f.engine.world().loadSceneFile(physicsFixture("filtering.json"));
    f.steps(25);
    EXPECT_LT(f.height("Crate"), -0.5f) << "the new scene's world starts from the changed matrix";
}

TEST(PhysicsFiltering, AColliderPairIgnoredAtRunTime) {
    FilteringFixture f;
    auto& crate = f.component<Collider>("Crate2");
    auto& ground = f.component<Collider>("Ground");
    // The pair is made of two colliders and not their layers, so Crate still rests on the same
    // ground.
    ignoreCollision(crate, ground);
    f.steps(25);
    EXPECT_LT(f.height("Crate2"), -0.5f);
    EXPECT_NEAR(f.height("Crate"), 0.5f, 0.01f) << "only that pair";

    ignoreCollision(crate, ground, false);
    f.object("Crate2").setPosition({5, 3, 0});
    f.steps(100);
    EXPECT_NEAR(f.height("Crate2"), 0.5f, 0.02f) << "collides again";
}

}  // namespace
}  // namespace kv::test
