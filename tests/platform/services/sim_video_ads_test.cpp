// The simulated video adverts: placements ready after their delay on the
// service's own clock, a video that plays out, skips or fails, and results
// handed over only in the frame turn.
#include <gtest/gtest.h>

#include "platform/services/services_fixture.h"
#include "platform/services/sim/sim_video_ads.h"

namespace kv::test {
namespace {

// Gives the tests round times to count with: half a second to load and two seconds to play.
SimAdvertSettings slowVideos() {
    SimAdvertSettings settings = quickAdverts();
    settings.loadSeconds = 0.5;
    settings.videoSeconds = 2;
    return settings;
}

// Walks one placement through loading, ready, playing and loading again, with time moved only by
// update.
TEST(SimVideoAds, PlacementsAreReadyAfterTheDelayAndAgainAfterEachShowing) {
    SimVideoAds videos(slowVideos());
    EXPECT_TRUE(videos.isSupported());
    EXPECT_FALSE(videos.isReady("video")) << "not initialised";
    videos.initialize("game", true);
    EXPECT_TRUE(videos.isInitialized());
    videos.update(0.4);
    EXPECT_FALSE(videos.isReady("video"));
    // 0.4 + 0.1 seconds reaches the load delay of 0.5, so both known placements become ready in
    // this turn.
    videos.update(0.1);
    EXPECT_TRUE(videos.isReady("video"));
    EXPECT_TRUE(videos.isReady("rewardedVideo"));
    EXPECT_FALSE(videos.isReady("elsewhere"));

    videos.show("video");
    EXPECT_FALSE(videos.isReady("video")) << "playing";
    EXPECT_TRUE(videos.isReady("rewardedVideo"));
    videos.update(1);
    ASSERT_TRUE(videos.playing());
    // One of the two seconds has played, so progress is 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(videos.playing()->progress, 0.5f);
    // The video ends at exactly two seconds, and the placement has to load for another 0.5 before
    // it is ready again.
    videos.update(1);
    EXPECT_FALSE(videos.playing());
    EXPECT_FALSE(videos.isReady("video"));
    videos.update(0.5);
    EXPECT_TRUE(videos.isReady("video")) << "loaded again";
}

TEST(SimVideoAds, OnlyTheVideoPlacementSkipsAndResultsComeInTheFrameTurn) {
    struct Case {
        const char* placement;
        bool skipped;
        ShowResult runsOutAs;
        ShowResult expected;
    };
    // `skipped` says whether skip() must work, and `runsOutAs` is the result set for a video that
    // plays to its end. In the first row the skip overrides `finished`; in the third the result is
    // `skipped` although skip() was refused.
    const Case cases[] = {
        {"video", true, ShowResult::finished, ShowResult::skipped},
        {"rewardedVideo", false, ShowResult::finished, ShowResult::finished},
        {"rewardedVideo", false, ShowResult::skipped, ShowResult::skipped},
    };
    for (const Case& c : cases) {
        SimAdvertSettings settings = slowVideos();
        settings.videoResult = c.runsOutAs;
        SimVideoAds videos(settings);
        videos.initialize("game", false);
        videos.update(0.5);
        std::vector<ShowResult> results;
        videos.show(c.placement, [&](ShowResult r) { results.push_back(r); });
        ASSERT_TRUE(videos.playing()) << c.placement;
        EXPECT_EQ(videos.playing()->skippable, c.skipped) << c.placement;
        EXPECT_EQ(videos.skip(), c.skipped) << c.placement;
        EXPECT_TRUE(results.empty()) << "nothing before the frame turn";
        // After a skip, a turn of no length is enough to hand over the result. Otherwise the full
        // two seconds must pass first.
        videos.update(c.skipped ? 0 : 2);
        EXPECT_EQ(results, (std::vector<ShowResult>{c.expected})) << c.placement;
        videos.update(1);
        EXPECT_EQ(results.size(), 1u) << "a result is given once";
    }
}

TEST(SimVideoAds, APlacementThatIsNotReadyFailsAtTheNextFrameTurn) {
    struct Case {
        const char* what;
        bool enabled, fill, initialised;
        const char* placement;
    };
    // Each row has one condition that keeps the placement from being ready, with the others in
    // order.
    const Case cases[] = {
        {"not initialised", true, true, false, "video"},
        {"adverts off", false, true, true, "video"},
        {"no fill", true, false, true, "rewardedVideo"},
        {"unknown placement", true, true, true, "elsewhere"},
    };
    for (const Case& c : cases) {
        SimAdvertSettings settings = quickAdverts();
        settings.enabled = c.enabled;
        settings.fill = c.fill;
        SimVideoAds videos(settings);
        if (c.initialised) videos.initialize("game", false);
        // Time passes before the check, so that the condition of the row, and not a load still
        // under way, is what keeps the placement unready.
        videos.update(10);
        EXPECT_FALSE(videos.isReady(c.placement)) << c.what;
        std::vector<ShowResult> results;
        videos.show(c.placement, [&](ShowResult r) { results.push_back(r); });
        EXPECT_FALSE(videos.playing()) << c.what;
        EXPECT_TRUE(results.empty()) << c.what;
        // The failure is held back until update, even when no time passes, so a callback never
        // runs inside show().
        videos.update(0);
        EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::failed})) << c.what;
    }
}

}  // namespace
}  // namespace kv::test
