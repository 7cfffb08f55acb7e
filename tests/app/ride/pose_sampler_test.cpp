// The poses sampled along a ride: 30 a second of the level's time and the last frame always,
// following a bike put back at a checkpoint.
#include "app/ride/pose_sampler.h"

#include <gtest/gtest.h>

#include "app/ride/bike_parts.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "support/level_run.h"

namespace {

using level_test::LevelRun;

TEST(PoseSampler, SamplesEveryPartThirtyTimesASecondAndFollowsTheBikePutBackAtACheckpoint) {
    LevelRun run;
    run.start(1);
    korvane::PoseSampler sampler;
    sampler.start(run.game->world(), kv::time().time);
    const auto frames = [&](int count) {
        for (int f = 0; f < count; ++f) {
            run.game->frames(1);
            sampler.sample(kv::time().time, false);
        }
    };
    frames(60);
    run.passCheckpoint();
    const kv::Ref<kv::GameObject> oldBike = run.gui().Bike1;
    run.crash();
    frames(123);  // the new bike stands at the checkpoint after 2 s
    ASSERT_FALSE(oldBike) << "the crashed bike went";
    const kv::GameObject& bike = *run.gui().Bike1;
    sampler.sample(kv::time().time, true);
    const std::optional<korvane::PoseTrack> track = sampler.finish(0x1234);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->rideEndStateHash, 0x1234u);
    EXPECT_EQ(track->parts.size(), korvane::bikeParts(bike).size());
    EXPECT_EQ(track->parts.front(), "Body");
    EXPECT_EQ(track->poses.size(), track->sampleCount() * track->parts.size());
    EXPECT_NEAR(double(track->sampleCount()), 1 + 183 / 2.0, 1) << "every other 1/60 s frame";
    EXPECT_EQ(track->pose(track->sampleCount() - 1, 0).position,
              korvane::partAt(bike, "Body")->position())
        << "the new bike, in the last frame";
    EXPECT_FALSE(sampler.finish(0)) << "the track was handed on";
}

}  // namespace
