// The referee on real contacts in the physics step: the bike's own parts never
// count, a rock dropped onto the rider is a crash, and the finish box reached by
// the rider's body wins. A bike held past the upright, still, is a crash too.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "support/level_run.h"

namespace {

using level_test::LevelRun;

TEST(BodyContact, TheBikesOwnPartsNeverCount) {
    LevelRun run;
    run.start();
    run.game->seconds(3);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_EQ(run.store().getInt("crashed"), 0);
}

TEST(BodyContact, ARockOnTheRiderIsACrash) {
    LevelRun run;
    run.start();
    run.game->frames(5);
    run.game->object("Rock").setPosition(run.game->object("Motor/Rider/Torso").position());
    run.game->frames(2);
    EXPECT_TRUE(Motorcycle_Controller::crash);
    EXPECT_TRUE(Motorcycle_Controller::crashed);
    EXPECT_EQ(run.store().getInt("crashed"), 1);
    EXPECT_EQ(run.gui().lifecount->text, "2");
}

TEST(BodyContact, TheFinishBoxReachedByTheBodyWins) {
    LevelRun run;
    run.start();
    run.game->frames(5);
    run.game->object("Finish").setPosition(run.game->object("Motor/Rider/Torso").position());
    run.game->frames(2);
    EXPECT_TRUE(BodyTrigger::finish);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_EQ(run.store().getInt("TotalAmount"), 100);
}

// A loop-out can leave the bike standing on its tail with the rider hanging clear
// of the ground. Here the bike is held high above the course, so its rider touches
// nothing, with a ledge kept just under its wheels or not: turned past the upright
// with a wheel on the ledge for a second, it is a crash; upright, or in the air as in
// a flip, it is not.
TEST(BodyContact, ABikeStandingPastTheUprightIsACrashAfterASecond) {
    struct Case {
        std::string name;
        float pitch;  // degrees, nose up positive
        bool ledge;   // something under the wheels
        bool crashes;
    };
    const Case cases[] = {
        {"on its tail", 105, true, true},
        {"on its nose", -105, true, true},
        {"upside down on its wheels", 180, true, true},
        {"upright", 0, true, false},
        {"in a steep wheelie", 80, true, false},
        {"past the upright in the air", 105, false, false},
    };
    for (const Case& c : cases) {
        LevelRun run;
        run.start();
        run.game->frames(5);
        Motorcycle_Controller& bike = run.game->bike();
        kv::GameObject& ledge = *run.game->world().createObject("Ledge");
        ledge.addComponent<kv::BoxCollider>()->size = {0.4f, 0.2f, 2};
        const kv::Vec3 at = bike.body->position() + kv::Vec3(0, 6, 0);
        // The whole bike and rider are put there at the pitch, turned about the body as one,
        // so the wheels and the rider hang where they would rather than being dragged round
        // after the body.
        const kv::Vec3 from = bike.body->position();
        const kv::Quat turn = kv::fromEulerDegrees({0, 0, c.pitch});
        const std::function<void(kv::GameObject&)> place = [&](kv::GameObject& object) {
            if (object.getComponent<kv::RigidBody>()) {
                object.setPosition(at + turn * (object.position() - from));
                object.setRotation(turn * object.rotation());
            }
            for (kv::GameObject* child : object.children()) place(*child);
        };
        place(bike.gameObject());
        const auto hold = [&](float seconds) {
            for (int frame = 0; frame < int(seconds * 60 + 0.5f); ++frame) {
                bike.body->gameObject().setPosition(at);
                bike.body->gameObject().setRotation(kv::fromEulerDegrees({0, 0, c.pitch}));
                bike.body->setVelocity({0, 0, 0});
                bike.body->setAngularVelocity({0, 0, 0});
                const kv::RigidBody& low = *(
                    bike.rearWheel->position().y < bike.frontWheel->position().y ? bike.rearWheel
                                                                                 : bike.frontWheel);
                // the ledge's top 0.4 m under the lower wheel's centre, clear of its tyre
                ledge.setPosition(low.position() - kv::Vec3(0, c.ledge ? 0.5f : 3, 0));
                run.game->frames(1);
                if (Motorcycle_Controller::crash) return;
            }
        };
        hold(0.9f);
        EXPECT_FALSE(Motorcycle_Controller::crash) << c.name << ": not within 0.9 s";
        hold(2);
        EXPECT_EQ(Motorcycle_Controller::crash, c.crashes) << c.name;
        EXPECT_EQ(run.store().getInt("crashed"), c.crashes ? 1 : 0) << c.name;
        EXPECT_EQ(run.gui().lifecount->text, c.crashes ? "2" : "3") << c.name;
    }
}

}  // namespace
