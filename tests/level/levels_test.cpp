// The thirty levels as shipped: each one's file loads into the level scene when
// it is the chosen level, its course carries the finish, end marker, torches,
// checkpoints and the crash volume where a rider can reach them, and the
// difficulty rises: a rider who only holds the throttle finishes the first
// levels and none from level 10 on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "level/body_trigger.h"
#include "platform/physics/collider.h"
#include "platform/physics/track_profile.h"
#include "support/game_harness.h"

namespace {

constexpr int levelCount = 30;

// The ground of a course: every track piece's profile, in world space.
struct Ground {
    std::vector<std::vector<kv::Vec2>> pieces;

    void add(const kv::GameObject& object, const kv::TrackProfile& track) {
        std::vector<kv::Vec2> points;
        const kv::Vec3 at = object.position();
        for (const kv::Vec2& p : track.points) points.push_back({p.x + at.x, p.y + at.y});
        pieces.push_back(points);
    }
    // The ground's height under x, if there is ground there.
    bool heightAt(float x, float& y) const {
        for (const auto& piece : pieces)
            for (size_t i = 1; i < piece.size(); ++i)
                if (piece[i - 1].x <= x && x <= piece[i].x && piece[i].x > piece[i - 1].x) {
                    const float t = (x - piece[i - 1].x) / (piece[i].x - piece[i - 1].x);
                    y = piece[i - 1].y + t * (piece[i].y - piece[i - 1].y);
                    return true;
                }
        return false;
    }
    float lowest() const {
        float low = std::numeric_limits<float>::max();
        for (const auto& piece : pieces)
            for (const kv::Vec2& p : piece) low = std::min(low, p.y);
        return low;
    }
    float end() const {
        float last = -std::numeric_limits<float>::max();
        for (const auto& piece : pieces) last = std::max(last, piece.back().x);
        return last;
    }
};

// What a level holds, found by tag and name below its object.
struct LevelContents {
    Ground ground;
    std::vector<const kv::GameObject*> finish, endCubes, checkpoints, torches;
    const kv::GameObject* bounds = nullptr;

    void gather(const kv::GameObject& object) {
        if (auto* track = object.getComponent<kv::TrackProfile>()) ground.add(object, *track);
        const std::string& tag = object.tag();
        if (tag == "Finish") finish.push_back(&object);
        if (tag == "EndCube") endCubes.push_back(&object);
        if (tag == "Checkpoint") checkpoints.push_back(&object);
        if (tag == "EndTorch") torches.push_back(&object);
        if (object.name() == "Course Bounds") bounds = &object;
        for (const kv::GameObject* child : object.children()) gather(*child);
    }
};

// The trigger on `object` spans the rider's height over the ground beneath it.
void expectAcrossTheGround(const Ground& ground, const kv::GameObject& object,
                           const std::string& what) {
    const kv::Bounds box = object.getComponent<kv::Collider>()->bounds();
    const float x = box.center().x;
    float y = 0;
    ASSERT_TRUE(ground.heightAt(x, y)) << what << " at x " << x << " has no ground under it";
    EXPECT_LE(box.min.y, y + 0.5f) << what << " at x " << x;
    EXPECT_GE(box.max.y, y + 1.8f) << what << " at x " << x;
}

class LevelTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        game.store().setInt("LevelNumber", GetParam());
        game.loadScene("Main");
        game.frames(2);
    }
    kv::GameObject& level() { return game.object("Levels/Level " + std::to_string(GetParam())); }

    gameplay::Game game;
};

TEST_P(LevelTest, LoadsAsTheChosenLevelWithItsFinishCheckpointsAndBounds) {
    const int n = GetParam();
    for (int other = 1; other <= levelCount; ++other) {
        EXPECT_EQ(game.object("Levels/Level " + std::to_string(other)).activeSelf(), other == n)
            << "level " << other;
    }

    LevelContents c;
    c.gather(level());
    ASSERT_FALSE(c.ground.pieces.empty());
    ASSERT_EQ(c.finish.size(), 1u);
    ASSERT_EQ(c.endCubes.size(), 1u);
    ASSERT_NE(c.bounds, nullptr);
    EXPECT_GE(c.torches.size(), 2u);
    if (n >= 3) {
        EXPECT_GE(c.checkpoints.size(), 1u);
    }

    // The finish is on the ground, past every checkpoint, with the flat run-out
    // and the end marker behind it.
    const kv::GameObject& finish = *c.finish.front();
    expectAcrossTheGround(c.ground, finish, "the finish");
    const float finishX = finish.position().x;
    float finishY = 0;
    c.ground.heightAt(finishX, finishY);
    for (float x = finishX; x <= finishX + 60; x += 1) {
        float y = 0;
        ASSERT_TRUE(c.ground.heightAt(x, y)) << "no run-out ground at x " << x;
        EXPECT_NEAR(y, finishY, 0.05) << "the run-out is flat, at x " << x;
    }
    const float endX = c.endCubes.front()->position().x;
    EXPECT_GT(endX, finishX);
    EXPECT_LT(endX, finishX + 60);
    for (const kv::GameObject* checkpoint : c.checkpoints) {
        expectAcrossTheGround(c.ground, *checkpoint, checkpoint->path());
        EXPECT_LT(checkpoint->position().x, finishX) << checkpoint->path();
        EXPECT_GT(checkpoint->position().x, 20) << checkpoint->path();
    }
    for (const kv::GameObject* torch : c.torches)
        EXPECT_GT(torch->position().x, finishX) << torch->path();

    // The crash volume lies under the whole course, below its lowest ground.
    const kv::Bounds below = c.bounds->getComponent<kv::Collider>()->bounds();
    EXPECT_TRUE(c.bounds->getComponent<kv::Collider>()->isTrigger);
    EXPECT_LT(below.max.y, c.ground.lowest() - 2);
    EXPECT_LT(below.min.x, -10);
    EXPECT_GT(below.max.x, c.ground.end());
}

// A rider who only holds the throttle, for at most 90 seconds: reaches the
// finish, or crashes, or stalls.
TEST_P(LevelTest, AThrottleOnlyRideFinishesTheFirstLevelsAndNoneFromLevelTen) {
    const int n = GetParam();
    Motorcycle_Controller& bike = game.bike();
    int frame = 0;
    for (; frame < 90 * 60 && !BodyTrigger::finish && !Motorcycle_Controller::crash; ++frame) {
        bike.accelerate = true;
        game.frames(1);
    }
    std::printf("level %d: throttle only %s at x %.0f after %.1f s\n", n,
                BodyTrigger::finish            ? "finished"
                : Motorcycle_Controller::crash ? "crashed"
                                               : "stalled",
                bike.body->position().x, frame / 60.0);
    if (n <= 3) {
        EXPECT_TRUE(BodyTrigger::finish) << "level " << n << " is for any rider";
    }
    if (n >= 10) {
        EXPECT_FALSE(BodyTrigger::finish) << "level " << n << " wants skill";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTest, ::testing::Range(1, levelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
