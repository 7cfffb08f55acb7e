// Cost of one physics step for the bike-like assembly (14 bodies, 17 joints)
// driven along the 2000-triangle test track, alone and with 100 crates stacked
// beside its lane. Prints the median and the 99th percentile in microseconds per step.
//
//   bench_physics [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/bullet/bullet_physics.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/game_object.h"

namespace {

constexpr float dt = 0.02f;
constexpr int stepsPerRun = 1000;  // 20 s of riding, inside the track's length

// Twenty stacks of five crates standing on the track beside the bike's lane.
void addCrates(kv::World& world) {
    constexpr float size = 0.5f;
    constexpr float lane = 1;  // z of the stacks
    for (int stack = 0; stack < 20; ++stack) {
        // The stacks stand 18 m apart, from x = 40 to x = 382.
        const float x = 40.0f + 18 * stack;
        kv::RaycastHit ground;
        // The ray runs from y = 10 down to y = -10 to find the track's height here. With no ground
        // there the run aborts, since a missing stack would change the load being measured.
        if (!kv::raycast({x, 10, lane}, {0, -1, 0}, 20, ground)) std::abort();
        for (int level = 0; level < 5; ++level) {
            kv::GameObject* crate = world.createObject("Crate");
            // Crate centres sit 0.25, 0.75 and so on up to 2.25 m above the ground, plus 1 cm, so
            // the bottom crate starts clear of the track instead of inside it.
            crate->setPosition({x, ground.point.y + size * (level + 0.5f) + 0.01f, lane});
            auto* body = crate->addComponent<kv::RigidBody>();
            body->mass = 0.5f;
            // Leaves each crate free to move only in the x-y plane and to turn about z, so a stack
            // cannot topple sideways out of its lane.
            body->freezePositionZ = body->freezeRotationX = body->freezeRotationY = true;
            crate->addComponent<kv::BoxCollider>()->size = kv::Vec3(size);
        }
    }
}

// Builds a fresh engine and scene on every call, so bodies moved by one run do not carry over into
// the next. Returns one time per step, in step order.
std::vector<double> runOnce(bool crates) {
    kv::Engine engine(std::string(KORVANE_SOURCE_DIR) + "/assets", &kv::createBulletPhysics);
    kv::World& world = engine.world();
    world.loadSceneFile(std::string(KORVANE_SOURCE_DIR) +
                        "/tests/fixtures/physics/bike_track.json");
    if (crates) addCrates(world);
    const int motorcycle = *world.layers().find("Motorcycle");
    // Both pairs must be ignored before the first step, or contacts within these layers would add
    // to the measured cost. They are switched back on after the loop.
    kv::ignoreLayerCollision(motorcycle, motorcycle);
    kv::ignoreLayerCollision(motorcycle, *world.layers().find("Ragdoll"));
    auto* rearWheel = world.findByPath("Motor/RearWheel")->getComponent<kv::RigidBody>();

    kv::PhysicsWorld& physics = *engine.physics();
    std::vector<double> micros;
    micros.reserve(stepsPerRun);
    for (int i = 0; i < stepsPerRun; ++i) {
        // An impulse of 60 * 0.02 = 1.2 each step equals a steady torque of 60. It is applied
        // before the clock starts, so its cost is not counted.
        rearWheel->addTorque({0, 0, -60 * dt}, kv::ForceMode::impulse);  // full throttle
        const auto start = std::chrono::steady_clock::now();
        // Steps the physics directly instead of through runFrame(), which keeps the rest of the
        // engine's frame out of the timing. Handing out trigger entries is counted as part of the
        // step.
        physics.step(dt);
        physics.deliverTriggerEntries(world);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    kv::ignoreLayerCollision(motorcycle, motorcycle, false);
    kv::ignoreLayerCollision(motorcycle, *world.layers().find("Ragdoll"), false);
    return micros;
}

// Pools the steps of all runs before sorting, so the percentiles cover every step rather than
// averaging the runs' own figures: 5 runs give 5000 samples.
void report(const char* name, bool crates, int runs) {
    std::vector<double> all;
    for (int r = 0; r < runs; ++r) {
        const auto micros = runOnce(crates);
        all.insert(all.end(), micros.begin(), micros.end());
    }
    std::sort(all.begin(), all.end());
    // For 5000 samples the median reads index 2500 and p99 index 4950. The clamp keeps q = 1 in
    // range, but the list must not be empty, as size() - 1 would wrap around.
    const auto at = [&](double q) { return all[std::min(all.size() - 1, size_t(q * all.size()))]; };
    std::printf("%-28s median %7.1f us   p99 %7.1f us   (%zu steps)\n", name, at(0.5), at(0.99),
                all.size());
}

}  // namespace

int main(int argc, char** argv) {
    // At least one run, which report() relies on; atoi gives 0 for text that is not a number, and
    // that becomes 1 too.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    kv::setLogLevel(kv::LogLevel::warn);
    report("bike on the track", false, runs);
    report("bike and 100 crates", true, runs);
    return 0;
}
