/*
 * Plays a fixed riding script against the physics and boils the outcome down to a state hash, a
 * distance and a ground count that runs can be compared by. runBike loads the track, puts a
 * ScriptedRider on the motor and steps the world; the rider's own clock then decides what each
 * tick applies. At 20 s the rider breaks joints and lets the ragdoll layer hit the bike. Layer
 * settings outlive the world, so the ones changed during setup are put back after the results are
 * read.
 */
#include "platform/physics/bike_run.h"

#include "platform/engine/state_hash.h"
#include "platform/physics/physics_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace kv::test {

KV_TYPE(ScriptedRider) {}

namespace {

constexpr float dt = 0.02f;

// The child and its RigidBody must exist in the fixture, because neither pointer is checked.
RigidBody& part(const GameObject& motor, const char* name) {
    return *motor.findChild(name)->getComponent<RigidBody>();
}

// The end is excluded, so at exactly 7 the brake is off and the throttle is on again.
bool between(double t, double from, double to) {
    return t >= from && t < to;
}

}  // namespace

void ScriptedRider::setUp() {
    const LayerTable& layers = world().layers();
    const int motorcycle = *layers.find("Motorcycle");
    ignoreLayerCollision(motorcycle, *layers.find("Ragdoll"));
    ignoreLayerCollision(motorcycle, motorcycle);
}

void ScriptedRider::physicsTick() {
    // 0.02f is slightly less than 0.02, so after 300 ticks the clock is just short of 6 and
    // braking starts on tick 301.
    time_ += dt;
    const GameObject& motor = gameObject();
    RigidBody& body = part(motor, "Body");
    RigidBody& rearWheel = part(motor, "RearWheel");
    const double t = time_;

    // The crash at 20 s leaves the bike braking to a stop.
    const bool throttle = !crashed_ && !between(t, 6, 7);
    const bool brake = crashed_ || between(t, 6, 7);
    if (throttle) {
        // After braking, the wheel is still locked from the tick before. It has to be freed ahead
        // of the impulse, since a locked body does not take up torque.
        rearWheel.setRotationLocked(false);
        rearWheel.addTorque({0, 0, -60 * dt}, ForceMode::impulse);
    }
    rearWheel.setRotationLocked(brake);

    if (between(t, 8, 9)) body.addTorque({0, 0, 200 * dt});
    if (between(t, 10, 11)) {
        body.addTorque({0, 0, -150 * dt});
        body.addForceAtPosition({0, 5, 0}, rearWheel.position());
    }
    // The crash destroys this joint, so from then on the lookup can find nothing.
    if (auto* hips = motor.findChild("Body")->getComponent<ConfigurableJoint>()) {
        const Vec3 target = between(t, 8, 9)     ? Vec3(-0.1f, 0, 0)
                            : between(t, 10, 11) ? Vec3(0.1f, 0, 0)
                                                 : Vec3(0);
        // Each tick closes a tenth of the remaining gap, so the hips ease over instead of jumping:
        // after 10 ticks about 35% of the gap is left.
        hips->targetPosition += (target - hips->targetPosition) * 0.1f;
    }

    RaycastHit hit;
    // This is the bike's own down, which tilts with it, and not the world's.
    const Vec3 down = -(body.rotation() * Vec3(0, 1, 0));
    if (raycast(rearWheel.position(), down, 0.4f, hit) && hit.tag == "Ground") ++groundHits;

    if (t >= 20 && !crashed_) {
        crashed_ = true;
        GameObject& rider = *motor.findChild("Rider");
        for (const char* limb : {"ForearmL", "ForearmR", "LegL", "LegR"})
            world().destroy(rider.findChild(limb)->getComponents<HingeJoint>().back());
        world().destroy(motor.findChild("Body")->getComponent<ConfigurableJoint>());
        ignoreLayerCollision(*world().layers().find("Motorcycle"),
                             *world().layers().find("Ragdoll"), false);
    }
}

BikeRunResult runBike(float seconds) {
    PhysicsFixture f("bike_track.json");
    f.object("Motor").addComponent<ScriptedRider>();
    const float startX = f.object("Motor/Body").position().x;
    // Adding a half rounds to the nearest step, so a quotient of 1499.99 still gives 1500 and not
    // 1499.
    f.steps(int(seconds / dt + 0.5f));

    BikeRunResult result;
    result.stateHash = worldStateHash(f.engine.world());
    result.distance = f.object("Motor/Body").position().x - startX;
    result.groundHits = f.component<ScriptedRider>("Motor").groundHits;
    // The layer matrix belongs to the run: put it back for the next test.
    const int motorcycle = f.layer("Motorcycle");
    ignoreLayerCollision(motorcycle, motorcycle, false);
    ignoreLayerCollision(motorcycle, f.layer("Ragdoll"), false);
    return result;
}

}  // namespace kv::test
