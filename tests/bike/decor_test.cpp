// The level's small companions: a physics object held in its starting pose once
// the bike has crashed, decor spinning about its own vertical axis, and the hint
// label shown while four fingers rest on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "bike/rigidfreeze.h"
#include "bike/touch_control.h"
#include "platform/core/game_time.h"
#include "platform/input/input.h"
#include "support/game_harness.h"

namespace {

class Decor : public ::testing::Test {
  protected:
    // The one frame lets the components set themselves up, so rigidfreeze has recorded the crate's
    // starting pose before a test moves it.
    void SetUp() override {
        game.loadFixture("bike/decor.json");
        game.frames(1);
    }
    // The inverse times the target is the turn still left between the two poses, in degrees: 0
    // when they agree, 90 when a quarter turn is missing.
    float angleTo(const char* object, const kv::Quat& to) {
        const kv::Quat q = game.object(object).rotation();
        return glm::degrees(glm::angle(glm::inverse(q) * to));
    }
    gameplay::Game game;
};

TEST_F(Decor, AKnockedOverObjectSnapsBackTwoSecondsAfterTheCrash) {
    kv::GameObject& crate = game.object("Crate");
    const kv::Vec3 start = crate.position();
    EXPECT_EQ(crate.getComponent<rigidfreeze>()->originalPosition, start);
    // Position, rotation and spin are all disturbed, since the snap back has to undo each of them.
    crate.setPosition({3, 0.5f, 0});
    crate.setRotation(kv::fromEulerDegrees({0, 0, 90}));
    crate.getComponent<kv::RigidBody>()->setAngularVelocity({0, 0, 4});
    game.seconds(1);
    EXPECT_GT(crate.position().x, 2.0f) << "free before the crash";
    Motorcycle_Controller::crash = true;
    // The checks at 1.9 s and 2.1 s after the crash bracket the two-second delay.
    game.seconds(1.9f);
    EXPECT_GT(crate.position().x, 2.0f) << "still free just under 2 s after";
    game.seconds(0.2f);
    EXPECT_NEAR(glm::distance(crate.position(), start), 0, 1e-3f);
    EXPECT_NEAR(angleTo("Crate", kv::identityQuat()), 0, 0.1f);
    game.seconds(1);
    EXPECT_NEAR(glm::distance(crate.position(), start), 0, 1e-3f) << "held there";
    EXPECT_EQ(crate.getComponent<kv::RigidBody>()->angularVelocity(), kv::Vec3(0));
}

TEST_F(Decor, SpinnersTurnAQuarterTurnASecondAboutTheirOwnUpAxis) {
    const kv::Quat spinner = game.object("Spinner").rotation();
    const kv::Quat back = game.object("Back Spinner").rotation();
    game.seconds(1);
    // Multiplying on the right turns about the object's own axis, whatever its starting tilt; on
    // the left it would be the world's. At 90 degrees a second a frame is 1.5 degrees, so the
    // tolerance of 0.5 does not forgive a missed one.
    EXPECT_NEAR(angleTo("Spinner", spinner * kv::fromEulerDegrees({0, -90, 0})), 0, 0.5f);
    EXPECT_NEAR(angleTo("Back Spinner", back * kv::fromEulerDegrees({0, 90, 0})), 0, 0.5f);
    EXPECT_NEAR(angleTo("Still", kv::identityQuat()), 0, 1e-3f);
}

class FourFingers : public Decor {
  protected:
    // Brings touches 1 to 5 to the wanted count and leaves the others as they are: going from 4 to
    // 3 lifts only touch 4.
    void fingers(int count) {
        for (int id = 1; id <= 5; ++id) {
            if (id <= count && !kv::input().touch(id))
                kv::input().touchDown(id, {100.0f * id, 300});
            if (id > count && kv::input().touch(id)) kv::input().touchUp(id, {100.0f * id, 300});
        }
        kv::input().endFrame();  // as the window's events are aged each frame
    }
    bool shown() { return game.object("Canvas/Hint").activeSelf(); }
};

TEST_F(FourFingers, StartsItsSceneAtNormalSpeed) {
    // The time scale belongs to the shared clock, not the scene, so a paused game would carry over
    // into the next load.
    kv::time().timeScale = 0;
    game.loadFixture("bike/decor.json");
    game.frames(1);
    EXPECT_FLOAT_EQ(kv::time().timeScale, 1);
}

TEST_F(FourFingers, ThreeOrFiveFingersNeverShowTheLabel) {
    for (const int count : {3, 5}) {
        // The step from 3 to 5 puts both fingers down within one call, so no frame sees exactly
        // four.
        fingers(count);
        game.seconds(3);
        EXPECT_FALSE(shown()) << count;
        EXPECT_FALSE(TouchControl::isShow) << count;
    }
}

TEST_F(FourFingers, HeldFourFingersShowThenToggleEachSecond) {
    fingers(4);
    // The label changes at about 1, 2 and 3 s; the checks fall at 0.95, 1.05, 2.05 and 3.05 s.
    game.seconds(0.95f);
    EXPECT_FALSE(shown());
    game.seconds(0.1f);
    EXPECT_TRUE(shown()) << "just over one second";
    game.seconds(1);
    EXPECT_FALSE(shown()) << "about two seconds";
    game.seconds(1);
    EXPECT_TRUE(shown()) << "about three seconds";
}

TEST_F(FourFingers, LiftingAFingerFirstCancelsThePendingCalls) {
    fingers(4);
    game.seconds(0.5f);
    // Lifted at 0.5 s, before the first change is due at 1 s, so the label has not been shown yet.
    fingers(3);
    game.seconds(2);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(TouchControl::isShow);
}

}  // namespace
