// Collider shapes: compounds of child colliders, the centre of mass, bounds,
// kinematic bodies, the track mesh, colliders leaving with their objects, and a
// tyre's rolling friction.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/bullet/baked_mesh.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/track_profile.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace kv::test {
namespace {

// The bodies are compared by address and before any step, so a child collider must find its body
// without the simulation having run.
TEST(PhysicsShapes, ChildCollidersMoveWithTheNearestBodyUpTheirParents) {
    PhysicsFixture f("shapes.json");
    auto& body = f.component<RigidBody>("Dumbbell");
    EXPECT_EQ(f.component<Collider>("Dumbbell/Left").attachedBody(), &body);
    EXPECT_EQ(f.component<Collider>("Dumbbell/Right").attachedBody(), &body);
    EXPECT_EQ(f.component<Collider>("Ground").attachedBody(), nullptr) << "no body: static";
    f.steps(150);
    const GameObject& dumbbell = f.object("Dumbbell");
    EXPECT_NEAR(dumbbell.position().y, 0.5f, 0.01f) << "rests on both balls";
    EXPECT_NEAR(glm::roll(dumbbell.rotation()), 0, 0.01f) << "balanced on its middle";
    // The child is only carried by its parent, so its x shows that the whole dumbbell came down
    // without sliding or rolling sideways.
    EXPECT_NEAR(f.object("Dumbbell/Left").position().x, -1, 0.01f);
}

TEST(PhysicsShapes, ComponentsAddedInCodeUseTheFieldsSetRightAfter) {
    PhysicsFixture f("shapes.json");
    GameObject* ball = f.engine.world().createObject("Added");
    ball->setPosition({40, 5, 0});
    auto* collider = ball->addComponent<SphereCollider>();
    // The radius is set after addComponent has returned, as the mass is below, so the physics side
    // must not settle on the values a component had when it was added.
    collider->radius = 0.25f;
    auto* body = ball->addComponent<RigidBody>();
    body->mass = 4;
    // Twice the radius of 0.25, read before any step has run.
    EXPECT_EQ(collider->bounds().size(), Vec3(0.5f));
    EXPECT_EQ(collider->attachedBody(), body) << "a collider added before its body joins it";
    body->addForce({4, 0, 0}, ForceMode::impulse);
    // An impulse of 4 on a mass of 4 gives 1 m/s, visible at once; a body still using another mass
    // would show another speed.
    EXPECT_NEAR(body->velocity().x, 1, 1e-5f);
    // Stops the sideways motion so the ball drops straight down. The 100 steps are 2 s, about
    // twice what a fall from y 5 takes under ordinary gravity.
    body->setVelocity({0, 0, 0});
    f.steps(100);
    EXPECT_NEAR(ball->position().y, 0.25f, 0.01f) << "lands on the ground";
}

TEST(PhysicsShapes, TheCentreOfMassIsTheCentreOfTheColliders) {
    PhysicsFixture f("shapes.json");
    auto& body = f.component<RigidBody>("Lopsided");
    // The object stands at x 10 but its box is centred at x 11. An upward impulse through x 11 has
    // no lever arm, so the spin must stay exactly zero.
    body.addForceAtPosition({0, 1, 0}, {11, 3, 0}, ForceMode::impulse);
    EXPECT_EQ(body.angularVelocity(), Vec3(0)) << "pushed through the box's centre";
    // At x 10 the arm from the centre is (-1, 0, 0); crossed with the upward impulse (0, 1, 0) it
    // points along -z, hence the negative spin.
    body.addForceAtPosition({0, 1, 0}, {10, 3, 0}, ForceMode::impulse);
    EXPECT_LT(body.angularVelocity().z, -1) << "pushed off the centre";
    // No step has run since the impulses, so the exact position shows that the body reports its
    // object's origin and not the centre of mass at x 11.
    EXPECT_EQ(body.position(), Vec3(10, 3, 0)) << "the body's position is its object's";
}

TEST(PhysicsShapes, BoundsAreWorldBoxesOfTheScaledShapes) {
    PhysicsFixture f("shapes.json");
    // Expected corners in world space: the slab is 4 by 1 by 1 around (2, 2, 3), the ball has a
    // radius of 1, and the pill lies along x, 2 long and 0.5 across.
    const struct {
        const char* object;
        Vec3 min, max;
    } cases[] = {
        {"Slab", {0, 1.5f, 2.5f}, {4, 2.5f, 3.5f}},
        {"Ball", {-21, 2, -1}, {-19, 4, 1}},
        {"Pill", {-31, 1.75f, -0.25f}, {-29, 2.25f, 0.25f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        const Bounds b = f.component<Collider>(c.object).bounds();
        EXPECT_LT(glm::distance(b.min, c.min), 1e-4f);
        EXPECT_LT(glm::distance(b.max, c.max), 1e-4f);
    }
    // Moved without a step afterwards, so bounds() can't rely on a pose kept from the last step.
    f.object("Slab").setPosition({1, 12, 3});
    EXPECT_NEAR(f.component<Collider>("Slab").bounds().center().y, 12, 1e-4f)
        << "at the object's current pose";
}

TEST(PhysicsShapes, AKinematicBodyFollowsItsObjectAndPushes) {
    PhysicsFixture f("shapes.json");
    f.steps(10);
    for (int i = 1; i <= 20; ++i) {
        // Moves 0.05 m before each step, which is 2.5 m/s and ends at x 21. Small moves with a
        // step after each let the paddle push the puck; one jump of a metre would be a different
        // test.
        f.object("Paddle").setPosition({20 + 0.05f * i, 0.5f, 0});
        f.steps(1);
    }
    EXPECT_EQ(f.object("Paddle").position(), Vec3(21, 0.5f, 0)) << "physics does not move it";
    EXPECT_GT(f.object("Puck").position().x, 21.5f) << "pushed away";
    EXPECT_GT(f.component<RigidBody>("Puck").velocity().x, 0.5f);
}

TEST(PhysicsShapes, HiddenObjectsLeaveThePhysicsWorldAndComeBack) {
    PhysicsFixture f("shapes.json");
    // Two seconds let the puck come to rest first, so taking the ground away must also set a
    // resting body falling.
    f.steps(100);
    f.object("Ground").setActive(false);
    f.steps(10);
    // Ten steps are 0.2 s, a fall of about 0.2 m from the resting height of 0.5. The limit leaves
    // little room, so the puck has to start falling almost at once.
    EXPECT_LT(f.object("Puck").position().y, 0.3f) << "nothing holds it up";
    f.object("Puck").setActive(false);
    // Taken while the puck is in mid-fall: a body still simulated would have moved on by the next
    // check.
    const Vec3 held = f.object("Puck").position();
    f.steps(10);
    EXPECT_EQ(f.object("Puck").position(), held) << "a hidden body does not move";
    f.object("Ground").setActive(true);
    f.object("Puck").setActive(true);
    // The puck was hidden below its resting height, so it is lifted clear of the ground before the
    // next step; its body must take up the new place.
    f.object("Puck").setPosition({21, 2, 0});
    f.steps(100);
    EXPECT_NEAR(f.object("Puck").position().y, 0.5f, 0.01f) << "lands on the ground again";
}

TEST(PhysicsShapes, PhysicsComponentsCanBeDestroyedAtRunTime) {
    PhysicsFixture f("shapes.json");
    f.steps(100);
    World& world = f.engine.world();
    world.destroy(&f.component<Collider>("Dumbbell/Left"));
    world.destroy(&f.component<RigidBody>("Puck"));
    f.steps(1);
    auto& dumbbell = f.component<RigidBody>("Dumbbell");
    // The dumbbell may already be turning, so the spin is noted first and only its change is
    // checked.
    const Vec3 spin = dumbbell.angularVelocity();
    // The push goes through the centre of the remaining ball. With the centre of mass still midway
    // between the two, the same push would have an arm and add spin.
    dumbbell.addForceAtPosition({0, 1, 0}, f.object("Dumbbell/Right").position(),
                                ForceMode::impulse);
    EXPECT_LT(glm::distance(dumbbell.angularVelocity(), spin), 1e-5f)
        << "the body goes on with the collider it has left, its centre of mass there";
    // Takes back the upward speed the impulse gave, which would otherwise delay the fall checked
    // at the end.
    dumbbell.setVelocity(Vec3(0));
    auto& puck = f.component<Collider>("Puck");
    EXPECT_EQ(puck.attachedBody(), nullptr) << "a collider whose body is gone is static";
    const Vec3 held = f.object("Puck").position();
    f.steps(10);
    EXPECT_EQ(f.object("Puck").position(), held);
    world.destroy(&f.component<Collider>("Ground"));
    // Half a second is a fall of more than a metre, enough to go from resting height to below
    // -0.5.
    f.steps(25);
    EXPECT_LT(f.object("Dumbbell").position().y, -0.5f) << "nothing holds it up";
}

TEST(PhysicsTrack, AWheelRollsDownTheTrackAndOverItsSeamsWithoutHopping) {
    PhysicsFixture f("track.json");
    auto& wheel = f.component<RigidBody>("Wheel");
    const GameObject& object = f.object("Wheel");
    f.steps(100);
    EXPECT_GT(object.position().x, -3.5f) << "rolled down the slope";
    float highest = 0;
    for (int i = 0; i < 200; ++i) {
        // A torque of 60 over one 0.02 s step, given as an impulse of 1.2; turning about -z rolls
        // the wheel towards +x.
        wheel.addTorque({0, 0, -60 * 0.02f}, ForceMode::impulse);  // a driven rear wheel
        f.steps(1);
        // Heights count only past x 6, since the start of the ride is on a slope and would hide a
        // hop on the flat.
        if (object.position().x > 6) highest = std::max(highest, object.position().y);
    }
    // Also keeps the next check honest: `highest` would stay 0, and pass, if the wheel never got
    // beyond x 6.
    EXPECT_GT(object.position().x, 25) << "driven along the flat";
    // The top of the flat at 0.5, the wheel's radius of 0.33 and a centimetre of slack.
    EXPECT_LT(highest, 0.5f + 0.33f + 0.01f) << "it stays on the surface";
}

TEST(PhysicsTrack, TheMeshCollidesWhereTheRendererDrawsIt) {
    PhysicsFixture f("track.json");
    const TrackMesh mesh = f.component<TrackProfile>("Track").buildMesh();
    // Each stretch between two neighbouring points has a top and two sides, each of two triangles,
    // so n points give 6 * (n - 1).
    EXPECT_EQ(mesh.triangleCount(), 6 * (f.component<TrackProfile>("Track").points.size() - 1));
    RaycastHit hit;
    ASSERT_TRUE(raycast({20, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object->name(), "Track");
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f) << "the top surface";
    // Shot at y 0, below the top at 0.5, so the ray has to meet the side.
    ASSERT_TRUE(raycast({20, 0, -5}, {0, 0, 1}, 10, hit));
    EXPECT_NEAR(hit.point.z, -2, 1e-4f) << "the front face";
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_EQ(f.component<Collider>("Bare").bounds().size(), Vec3(0))
        << "a mesh collider without a profile is reported and left out";
}

TEST(PhysicsTrack, ATrackLoadedAgainStandsOnTheSameBakeAndStillCollides) {
    TrackProfile profile;
    profile.points = {{0, 0}, {10, 1}, {20, 0}};
    const TrackMesh mesh = profile.buildMesh();
    const auto first = bullet::BakedMesh::of(mesh, Vec3(1));
    // The same triangles at the same scale give an equal bake; the scale is part of what tells
    // bakes apart.
    EXPECT_EQ(bullet::BakedMesh::of(mesh, Vec3(1)), first);
    EXPECT_NE(bullet::BakedMesh::of(mesh, Vec3(2)), first) << "scaled triangles are others";

    // The first engine is gone before the second one loads, so the second pass shows that the
    // track still collides after its first user was torn down.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        PhysicsFixture f("track.json");
        RaycastHit hit;
        ASSERT_TRUE(raycast({20, 5, 0}, {0, -1, 0}, 10, hit));
        EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    }
}

TEST(PhysicsTrack, TheProfileGivesTopAndSideFacesWoundOutwards) {
    TrackProfile profile;
    profile.points = {{0, 0}, {2, 1}};
    profile.depth = 2;
    profile.thickness = 0.5f;
    const TrackMesh mesh = profile.buildMesh();
    // ASSERT rather than EXPECT here and on the next line: the loop indexes the arrays and relies
    // on these sizes.
    ASSERT_EQ(mesh.triangleCount(), 6u);
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        const Vec3 a = mesh.positions[mesh.indices[3 * t]];
        const Vec3 b = mesh.positions[mesh.indices[3 * t + 1]];
        const Vec3 c = mesh.positions[mesh.indices[3 * t + 2]];
        // The right-hand rule gives the side a triangle faces. A triangle without area would
        // normalise to NaN, and the comparison below fails on that too.
        const Vec3 winding = glm::normalize(glm::cross(b - a, c - a));
        EXPECT_LT(glm::distance(winding, mesh.normals[mesh.indices[3 * t]]), 1e-5f)
            << "triangle " << t;
        for (const Vec3& p : {a, b, c}) EXPECT_GE(p.y, -0.5f) << "the side faces end at the bottom";
    }
    EXPECT_TRUE(TrackProfile{}.buildMesh().positions.empty()) << "no points, no mesh";
}

TEST(PhysicsTrack, AFastThinBodyIsSweptIntoTheTrackUnlessItsSweepIsOff) {
    PhysicsFixture f("track.json");
    // A pebble falling 1.2 m a step onto the flat (top at y 0.5).
    const auto pebble = [&](const char* name, float x, bool swept) {
        // Falling from y 3, the pebble's centre is near 1.8, 0.6 and -0.6 after the first steps.
        // With a radius of 0.05 it touches the top at 0.5 in none of these places, so only a sweep
        // between them can find the track.
        GameObject* object = f.engine.world().createObject(name);
        object->setPosition({x, 3, 0});
        object->addComponent<SphereCollider>()->radius = 0.05f;
        auto* body = object->addComponent<RigidBody>();
        body->continuousCollision = swept;
        body->setVelocity({0, -60, 0});
        return object;
    };
    // Five metres apart, so the two pebbles can't disturb each other.
    const GameObject* swept = pebble("Swept", 20, true);
    const GameObject* unswept = pebble("Unswept", 25, false);
    f.steps(10);
    EXPECT_GT(swept->position().y, 0.4f) << "stopped on the track";
    EXPECT_LT(unswept->position().y, 0) << "passed through between two steps";
}

TEST(PhysicsComponents, SceneFilesSetEveryPhysicsField) {
    // The lists are compared whole and in order, so adding, renaming or reordering a field means
    // changing its list here.
    const struct {
        const char* type;
        std::vector<std::string> fields;
    } types[] = {
        {"RigidBody",
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "continuousCollision",
          "freezePositionX", "freezePositionY", "freezePositionZ", "freezeRotationX",
          "freezeRotationY", "freezeRotationZ", "maxAngularVelocity"}},
        {"BoxCollider",
         {"isTrigger", "friction", "restitution", "rollingFriction", "size", "center"}},
        {"SphereCollider",
         {"isTrigger", "friction", "restitution", "rollingFriction", "radius", "center"}},
        {"CapsuleCollider",
         {"isTrigger", "friction", "restitution", "rollingFriction", "radius", "height", "axis",
          "center"}},
        {"MeshCollider", {"isTrigger", "friction", "restitution", "rollingFriction"}},
        {"TrackProfile", {"points", "depth", "thickness"}},
        {"HingeJoint",
         {"connectedBody", "anchor", "solverIterations", "axis", "useLimits", "minAngle",
          "maxAngle"}},
        {"ConfigurableJoint",
         {"connectedBody", "anchor", "solverIterations", "targetPosition", "xMotion", "yMotion",
          "zMotion", "angularXMotion", "angularYMotion", "angularZMotion", "positionSpring",
          "positionDamper", "angularSpring", "angularDamper"}},
    };
    for (const auto& t : types) {
        SCOPED_TRACE(t.type);
        const TypeInfo* info = TypeRegistry::instance().find(t.type);
        ASSERT_NE(info, nullptr);
        std::vector<std::string> names;
        for (const FieldInfo& field : info->fields) names.push_back(field.name);
        EXPECT_EQ(names, t.fields);
    }
    // The lists prove only that the names exist; this scene shows values arriving in the
    // components, among them a reference to another object's body and the joint motions.
    PhysicsFixture f("joints.json");
    const auto& joint = f.component<ConfigurableJoint>("Seat");
    EXPECT_EQ(joint.connectedBody.get(), &f.component<RigidBody>("Rider"));
    EXPECT_EQ(joint.angularZMotion, JointMotion::locked);
    EXPECT_EQ(joint.xMotion, JointMotion::free);
    EXPECT_EQ(joint.positionDamper, Vec3(20));
    EXPECT_TRUE(f.component<HingeJoint>("Limited").useLimits);
    EXPECT_EQ(f.component<HingeJoint>("Limited").minAngle, -20);
    EXPECT_TRUE(f.component<RigidBody>("Base").isKinematic);
}

// Two wheels set rolling at 10 m/s side by side on the flat: the bare one rolls on,
// the one whose tyre resists rolling slows steadily and comes to rest.
TEST(PhysicsContacts, RollingFrictionBringsARollingWheelToRest) {
    PhysicsFixture f("rolling.json");
    for (const char* wheel : {"Free Wheel", "Tyred Wheel"}) {
        auto& body = f.component<RigidBody>(wheel);
        body.setVelocity({10, 0, 0});
        // Rolling without slipping: 10 m/s on a radius of 0.33 is about 30 rad/s, about -z for
        // motion towards +x. A wrong spin would make both wheels skid and change speed at the
        // start.
        body.setAngularVelocity({0, 0, -10 / 0.33f});
    }
    f.steps(50);
    const float tyredAfterOneSecond = f.component<RigidBody>("Tyred Wheel").velocity().x;
    // Between 0.5 and 5 m/s lost in the first second: the resistance is felt, but it does not stop
    // the wheel dead.
    EXPECT_LT(tyredAfterOneSecond, 9.5f);
    EXPECT_GT(tyredAfterOneSecond, 5);
    f.steps(500);
    // Eleven seconds in, the bare wheel has kept most of its speed, so the other's stop comes from
    // the rolling friction and not from losses both share.
    EXPECT_GT(f.component<RigidBody>("Free Wheel").velocity().x, 8);
    // fabs, so that friction driving the wheel backwards would fail as well.
    EXPECT_LT(std::fabs(f.component<RigidBody>("Tyred Wheel").velocity().x), 0.05f);
    EXPECT_LT(f.object("Tyred Wheel").position().x, f.object("Free Wheel").position().x - 50);
}

}  // namespace
}  // namespace kv::test
