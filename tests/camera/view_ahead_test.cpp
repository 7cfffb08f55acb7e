// What the level scene's follow camera shows on a 1280x720 screen: the track ahead of the bike
// at top speed, and the rider kept in frame when they fall after a crash. The camera and its
// values are the real scene's; a probe object stands in for the bike's body and the rider.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/vec4.hpp>

#include <cmath>

#include "camera/smooth_follow.h"
#include "platform/render/camera.h"
#include "support/game_harness.h"

namespace {

constexpr float screenAspect = 1280.0f / 720;
constexpr float topSpeed = 19.6f;  // metres a second, full throttle on the flat
constexpr float secondsAhead = 1.5f;

class FollowCameraView : public ::testing::Test {
  protected:
    void SetUp() override {
        game.store().setInt("LevelNumber", 1);
        game.loadScene("Main");
        game.frames(1);
        probe = game.world().createObject("Probe");
        probe->setPosition({0, 40, 0});  // high above level 1's ground
        follow().target = probe;
    }
    SmoothFollow& follow() { return *game.object("Main Camera").getComponent<SmoothFollow>(); }
    const kv::Camera& camera() { return *game.object("Main Camera").getComponent<kv::Camera>(); }

    kv::Mat4 viewProjection() {
        return camera().projectionMatrix(screenAspect) * camera().viewMatrix();
    }
    // Where the probe is on the screen, -1..1 each way.
    glm::vec2 onScreen(const kv::Vec3& point) {
        const glm::vec4 clip = viewProjection() * glm::vec4(point, 1);
        return glm::vec2(clip) / clip.w;
    }
    // How far right of the probe the screen's right edge lies, at the probe's height and depth.
    float seenAhead() {
        const kv::Vec3 at = probe->position();
        const kv::Mat4 back = glm::inverse(viewProjection());
        const float height = onScreen(at).y;
        glm::vec4 nearPoint = back * glm::vec4(1, height, -1, 1);
        glm::vec4 farPoint = back * glm::vec4(1, height, 1, 1);
        nearPoint /= nearPoint.w;
        farPoint /= farPoint.w;
        const float along = (at.z - nearPoint.z) / (farPoint.z - nearPoint.z);
        return nearPoint.x + along * (farPoint.x - nearPoint.x) - at.x;
    }

    gameplay::Game game;
    kv::GameObject* probe = nullptr;
};

TEST_F(FollowCameraView, ShowsASecondAndAHalfOfTrackAheadAtTopSpeed) {
    const float dt = 1.0f / 60;
    for (int frame = 0; frame < 240; ++frame) {
        probe->setPosition(probe->position() + kv::Vec3(topSpeed * dt, 0, 0));
        game.frames(1, dt);
    }
    EXPECT_GE(seenAhead(), topSpeed * secondsAhead);
    const glm::vec2 bike = onScreen(probe->position());
    EXPECT_LT(std::abs(bike.y), 0.5f);  // nor is the bike pushed to the screen's edge for it
}

TEST_F(FollowCameraView, KeepsTheRiderInFrameThroughAFall) {
    game.frames(120);  // the camera settles above the rider
    const float dt = 1.0f / 60;
    float fallSpeed = 0;
    for (int frame = 0; frame < 150; ++frame) {
        fallSpeed += 9.81f * dt;
        probe->setPosition(probe->position() - kv::Vec3(0, fallSpeed * dt, 0));
        game.frames(1, dt);
        const glm::vec2 rider = onScreen(probe->position());
        ASSERT_LT(std::abs(rider.x), 0.9f) << "frame " << frame;
        ASSERT_LT(std::abs(rider.y), 0.9f)
            << "frame " << frame << ", fallen " << 40 - probe->position().y << " m";
    }
}

}  // namespace
