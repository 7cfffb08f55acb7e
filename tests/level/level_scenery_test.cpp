// The scenery of the thirty levels as a player sees it from the side: what stands
// beside the course (trees, bushes, rocks, cacti, street lamps) stands where the ride
// line is near it, not in the air above a course that has dipped below it; the
// backdrop far behind (hills, mesas, buildings) reaches down to the ground behind the
// course; a neon sign hangs on the face of a building; and no structure over the
// course stands in front of the track, between the camera and the rider.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/physics/track_profile.h"
#include "platform/render/mesh_renderer.h"
#include "support/game_harness.h"

namespace {

constexpr int levelCount = 30;
constexpr float trackFront = 2;  // the track spans z -2..2; the camera looks from +z

// The extent of what an object and its children draw, from their unit meshes (box and
// sphere 1 across, cylinder 2 high) scaled; the scenery is not rotated about x or z.
struct Extent {
    float bottom = std::numeric_limits<float>::max(), top = -std::numeric_limits<float>::max();
    float left = std::numeric_limits<float>::max(), right = -std::numeric_limits<float>::max();
    float back = std::numeric_limits<float>::max(), front = -std::numeric_limits<float>::max();

    void add(const kv::GameObject& object) {
        if (const auto* renderer = object.getComponent<kv::MeshRenderer>()) {
            const kv::Vec3 half = object.scale() * 0.5f;
            const float halfHeight =
                renderer->mesh == kv::MeshShape::cylinder ? 2 * half.y : half.y;
            const kv::Vec3 at = object.position();
            bottom = std::min(bottom, at.y - halfHeight);
            top = std::max(top, at.y + halfHeight);
            left = std::min(left, at.x - half.x);
            right = std::max(right, at.x + half.x);
            back = std::min(back, at.z - half.z);
            front = std::max(front, at.z + half.z);
        }
        for (const kv::GameObject* child : object.children()) add(*child);
    }
    static Extent of(const kv::GameObject& object) {
        Extent e;
        e.add(object);
        return e;
    }
};

// The ride line's lowest and highest points within `reach` of x, over the course's pieces
// of ground ("Track", "Track 2", ...; a bridge is a deck over a gap, not ground). Through a gap
// the ground behind the course shows, so a reach over one goes down to that ground.
struct RideLine {
    std::vector<std::vector<kv::Vec2>> pieces;
    float groundBehind = -std::numeric_limits<float>::max();

    void gather(const kv::GameObject& object) {
        const auto* track = object.getComponent<kv::TrackProfile>();
        if (track && object.name().starts_with("Track")) {
            std::vector<kv::Vec2> points;
            for (const kv::Vec2& p : track->points)
                points.push_back({p.x + object.position().x, p.y + object.position().y});
            pieces.push_back(points);
        }
        for (const kv::GameObject* child : object.children()) gather(*child);
    }
    // False where no piece reaches within `reach` of x (past the course's ends).
    bool span(float x, float reach, float& low, float& high) const {
        low = std::numeric_limits<float>::max();
        high = -std::numeric_limits<float>::max();
        const auto take = [&](float y) {
            low = std::min(low, y);
            high = std::max(high, y);
        };
        for (const auto& piece : pieces)
            for (size_t i = 1; i < piece.size(); ++i) {
                const kv::Vec2 a = piece[i - 1], b = piece[i];
                if (b.x < x - reach || a.x > x + reach) continue;
                if (b.x <= a.x) {  // a sheer step
                    take(a.y);
                    take(b.y);
                    continue;
                }
                // a straight segment is at its lowest and highest at the ends of its part in reach
                for (const float at : {std::max(a.x, x - reach), std::min(b.x, x + reach)})
                    take(a.y + (b.y - a.y) * (at - a.x) / (b.x - a.x));
            }
        if (low > high) return false;
        if (overAGap(x, reach)) low = std::min(low, groundBehind);
        return true;
    }

  private:
    bool overAGap(float x, float reach) const {
        const float first = pieces.front().front().x, last = pieces.back().back().x;
        for (float at = std::max(x - reach, first); at <= std::min(x + reach, last); at += 0.25f)
            if (std::none_of(pieces.begin(), pieces.end(), [&](const auto& piece) {
                    return piece.front().x <= at && at <= piece.back().x;
                }))
                return true;
        return false;
    }
};

class LevelScenery : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        game.store().setInt("LevelNumber", GetParam());
        game.loadScene("Main");
        game.frames(2);
        line.gather(level());
        if (const kv::GameObject* ground = level().findChild("Ground"))
            line.groundBehind = Extent::of(*ground).top;
    }
    kv::GameObject& level() { return game.object("Levels/Level " + std::to_string(GetParam())); }
    // The props of one group of the level's scenery (none if the level has no such group).
    std::vector<const kv::GameObject*> group(const char* name) {
        const kv::GameObject* found = level().findChild(name);
        if (!found) return {};
        return {found->children().begin(), found->children().end()};
    }

    gameplay::Game game;
    RideLine line;
};

TEST_P(LevelScenery, WhatStandsBesideTheCourseStandsWhereTheRideLineIs) {
    int props = 0;
    for (const char* name : {"Trees", "Bushes", "Rocks", "Cacti", "Lamps"})
        for (const kv::GameObject* prop : group(name)) {
            const Extent e = Extent::of(*prop);
            float low = 0, high = 0;
            if (!line.span(prop->position().x, 4, low, high)) continue;
            ++props;
            EXPECT_LE(e.bottom, high + 0.01f)
                << prop->path() << " hangs in the air above the course";
            EXPECT_GT(e.top, low + 0.3f) << prop->path() << " is buried below the course";
        }
    EXPECT_GT(props, 10);
}

TEST_P(LevelScenery, TheBackdropReachesDownToTheGroundBehindTheCourse) {
    const kv::GameObject* ground = level().findChild("Ground");
    ASSERT_TRUE(ground) << "the level has no ground behind its course";
    const float groundTop = Extent::of(*ground).top;
    for (const char* name : {"Hills", "Mesas", "Buildings"})
        for (const kv::GameObject* prop : group(name))
            EXPECT_LE(Extent::of(*prop).bottom, groundTop + 0.01f)
                << prop->path() << " stands above the ground";
}

TEST_P(LevelScenery, ANeonSignHangsOnTheFaceOfABuilding) {
    const std::vector<const kv::GameObject*> buildings = group("Buildings");
    for (const kv::GameObject* sign : group("Neon")) {
        const Extent s = Extent::of(*sign);
        const bool onAFace =
            std::any_of(buildings.begin(), buildings.end(), [&](const kv::GameObject* building) {
                const Extent b = Extent::of(*building);
                return b.left <= s.left && s.right <= b.right && s.top <= b.top &&
                       s.back >= b.front && s.back <= b.front + 0.05f;
            });
        EXPECT_TRUE(onAFace) << sign->path() << " hangs in the air between the buildings";
    }
}

TEST_P(LevelScenery, NoStructureStandsBetweenTheCameraAndTheRider) {
    for (const kv::GameObject* structure : group("Structures"))
        for (const kv::GameObject* part : structure->children()) {
            const Extent e = Extent::of(*part);
            float low = 0, high = 0;
            if (e.front <= trackFront || !line.span(part->position().x, 0.5f, low, high)) continue;
            // in front of the track only overhead, clear of a rider on the line below it
            EXPECT_GT(e.bottom, high + 2) << part->path() << " stands in front of the track";
        }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScenery, ::testing::Range(1, levelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
