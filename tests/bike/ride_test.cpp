// Headless rides on the first level's course with the game's own forces and the
// bike-and-rider template as shipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/game_harness.h"

namespace {

// The body's turn as a signed angle, -180..180.
float pitchOf(Motorcycle_Controller& bike) {
    const float z = kv::eulerDegrees(bike.body->rotation()).z;
    return z > 180 ? z - 360 : z;
}

// The fastest any part of the bike or rider moves, to catch a joint that blows up.
float fastestPart(gameplay::Game& game) {
    float fastest = 0;
    for (const auto& object : game.world().objects())
        if (!object->destroyed())
            if (auto* body = object->getComponent<kv::RigidBody>())
                fastest = std::max(fastest, glm::length(body->velocity()));
    return fastest;
}

class RideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.store().setInt("LevelNumber", 1);
        game.loadScene("Main");
        game.frames(1);
    }
    gameplay::Game game;
};

// How far the rear wheel's centre has moved from the axle on its fork, where it
// sat when the level started.
class RearAxle {
  public:
    explicit RearAxle(Motorcycle_Controller& bike)
        : bike_(bike),
          onFork_(glm::inverse(bike.rearFork->rotation()) *
                  (bike.rearWheel->position() - bike.rearFork->position())) {}
    float gap() const {
        const kv::Vec3 axle = bike_.rearFork->position() + bike_.rearFork->rotation() * onFork_;
        return glm::length(bike_.rearWheel->position() - axle);
    }

  private:
    Motorcycle_Controller& bike_;
    kv::Vec3 onFork_;
};

TEST_F(RideTest, FullThrottleReachesRidingSpeedAndCrossesTheFlat) {
    Motorcycle_Controller& bike = game.bike();
    const RearAxle axle(bike);
    bike.accelerate = true;
    // The drive pulls the whole bike through the rear fork: the wheel stays on
    // its axle while it does.
    float widestGap = 0;
    for (int frame = 0; frame < 180; ++frame) {
        game.frames(1);
        widestGap = std::max(widestGap, axle.gap());
    }
    EXPECT_LT(widestGap, 0.01f);
    const float speed = bike.body->velocity().x;
    EXPECT_GE(speed, 12);
    EXPECT_LE(speed, 20);
    // The flat start ends at x = 55.
    float steepest = 0, fastest = 0;
    while (bike.body->position().x < 55 && kv::time().time < 8) {
        game.frames(1);
        steepest = std::max(steepest, std::fabs(pitchOf(bike)));
        fastest = std::max(fastest, fastestPart(game));
    }
    EXPECT_GE(bike.body->position().x, 55);
    EXPECT_LT(steepest, 15);
    EXPECT_LT(fastest, 25);
    EXPECT_TRUE(bike.onGround);
    EXPECT_FALSE(Motorcycle_Controller::crashed);
}

TEST(WheelieTest, LeaningBackBrieflyAtSpeedLiftsTheFrontWheelAndItComesDown) {
    gameplay::Game game;
    game.loadFixture("bike/flat_ride.json");  // flat all the way
    Motorcycle_Controller& bike = game.bike();
    bike.accelerate = true;
    game.seconds(4);  // near top speed, where the lift is strong
    bike.left = true;
    game.seconds(0.1f);
    bike.left = false;
    float highest = 0;
    for (int i = 0; i < 120; ++i) {
        game.frames(1);
        highest = std::max(highest, pitchOf(bike));
    }
    EXPECT_GT(highest, 15);
    EXPECT_LT(highest, 60);
    EXPECT_LT(std::fabs(pitchOf(bike)), 10);
    EXPECT_TRUE(bike.onGround);
}

// Full throttle all the way over the kicker (x 156..165) to the flat after the
// landing (x 220..232). A flip is ridden the way a player rides it: lean into it
// from the moment the bike leaves the kicker until the bike has turned
// `flipDegrees` (positive: back flip, nose up; negative: front flip), then lean
// the other way while it still turns faster than `landingTurnRate`, to land level.
struct JumpResult {
    int score = 0;
    int flipCoins = 0;
    float scoredAt = -1, paidAt = -1;
    float landedPitch = 0;
    float speedAfter = 0;
};

JumpResult jump(gameplay::Game& game, float flipDegrees) {
    constexpr float landingTurnRate = 1.5f;  // radians per second
    Motorcycle_Controller& bike = game.bike();
    bike.accelerate = true;
    JumpResult result;
    bool leftKicker = false;
    float turned = 0, lastPitch = pitchOf(bike);
    while (kv::time().time < 16) {
        const double now = kv::time().time;
        leftKicker = leftKicker || (bike.body->position().x > 160 && bike.inAir);
        const float pitch = pitchOf(bike);
        turned += std::remainder(pitch - lastPitch, 360.0f);
        lastPitch = pitch;
        const float direction = flipDegrees > 0 ? 1.0f : -1.0f;
        const float spin = bike.body->angularVelocity().z * direction;
        const bool turning =
            leftKicker && flipDegrees != 0 && turned * direction < std::fabs(flipDegrees);
        const bool checking =
            leftKicker && flipDegrees != 0 && !turning && spin > landingTurnRate && bike.inAir;
        bike.left = flipDegrees > 0 ? turning : checking;
        bike.right = flipDegrees > 0 ? checking : turning;
        game.frames(1);
        if (result.scoredAt < 0 && Motorcycle_Controller::score > 0) result.scoredAt = float(now);
        if (result.paidAt < 0 && GUIController::flipAmount > 0) result.paidAt = float(now);
        if (bike.body->position().x > 226) break;  // on the flat after the landing
    }
    result.score = Motorcycle_Controller::score;
    result.flipCoins = GUIController::flipAmount;
    result.landedPitch = pitchOf(bike);
    result.speedAfter = bike.body->velocity().x;
    return result;
}

TEST_F(RideTest, TheKickerFlownStraightLandsUpright) {
    const JumpResult r = jump(game, 0);
    EXPECT_EQ(r.score, 0);
    EXPECT_LT(std::fabs(r.landedPitch), 20);
    EXPECT_GT(r.speedAfter, 12);
}

TEST_F(RideTest, ABackFlipOffTheKickerLandsAndPays) {
    const JumpResult r = jump(game, 330);
    EXPECT_EQ(r.score, 100);
    EXPECT_EQ(r.flipCoins, 100);
    EXPECT_NEAR(r.paidAt - r.scoredAt, 0.5f, 1.5f / 60);
    EXPECT_LT(std::fabs(r.landedPitch), 20);
    EXPECT_GT(r.speedAfter, 12);
}

TEST_F(RideTest, AFrontFlipOffTheKickerLandsAndPays) {
    const JumpResult r = jump(game, -330);
    EXPECT_EQ(r.score, 150);
    EXPECT_EQ(r.flipCoins, 150);
    EXPECT_LT(std::fabs(r.landedPitch), 20);
    // Landed nose first, the bike gives up more of its speed than after a back flip, but rides on.
    EXPECT_GT(r.speedAfter, 8);
}

TEST_F(RideTest, NoPartPassesThroughTheTrack) {
    Motorcycle_Controller& bike = game.bike();
    bike.accelerate = true;
    float lowest = 10;
    while (kv::time().time < 14) {
        game.frames(1);
        for (const char* part : {"Motor/Rear Wheel", "Motor/Front Wheel"})
            lowest = std::min(lowest, game.object(part).position().y);
    }
    // The course never dips below y = 0; a wheel's centre stays a radius above it.
    EXPECT_GT(lowest, 0.25f);
}

}  // namespace
