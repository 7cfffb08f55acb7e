// The ad manager on the real scenes with the desktop's simulated advert services:
// the reachability check, the initialisation gate, banners that come on screen
// once loaded, the video-or-interstitial choice of the level-end and pause
// adverts, the armed interstitial, the rewarded path, and the single instance.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/body_trigger.h"
#include "platform/scene/world.h"
#include "support/advert_run.h"

namespace {

using adverts::AdvertRun;
using adverts::filling;
using adverts::notFilling;
using adverts::RunSettings;

// One advert call with the name that failure messages print, so the same checks can loop over
// several entry points.
struct Operation {
    const char* name;
    std::function<void(Ads_Manager&)> call;
};

// The rewarded path and ShowInterstitialloading have tests of their own. A call added here runs
// through both tests below, so it must show nothing offline and only initialise when it is the
// first one online.
const std::vector<Operation> showOperations = {
    {"ShowSmallAdmobBanner", [](Ads_Manager& a) { a.ShowSmallAdmobBanner(); }},
    {"ShowLargeAdmobBanner", [](Ads_Manager& a) { a.ShowLargeAdmobBanner(); }},
    {"ShowInterstitial", [](Ads_Manager& a) { a.ShowInterstitial(); }},
    {"Show_Video_Admob", [](Ads_Manager& a) { a.Show_Video_Admob(); }},
    {"Show_Video_Admob_Pause", [](Ads_Manager& a) { a.Show_Video_Admob_Pause(); }},
};

// A rider body trigger in the scene, whose adBool the level-end advert clears.
BodyTrigger& referee(AdvertRun& run) {
    return *run.game->world().createObject("Referee")->addComponent<BodyTrigger>();
}

// Each show call is made with no connection: the manager and the network must stay uninitialised,
// no small banner view may exist, and adBool must stay set, so a level-end advert that could not
// come doesn't disarm the attempt.
TEST(AdsManager, OfflineNothingIsShownOrRequested) {
    for (const Operation& operation : showOperations) {
        // A fresh run for each operation, since anything one call initialised would carry over and
        // blur what the next one does.
        AdvertRun run({.online = false});
        run.start("LevelSelection");
        const BodyTrigger& body = referee(run);
        operation.call(run.ads());
        EXPECT_FALSE(run.ads().isInternet) << operation.name;
        EXPECT_FALSE(run.ads().isAdInitialized) << operation.name;
        EXPECT_FALSE(run.network.isInitialized()) << operation.name;
        EXPECT_FALSE(run.ads().adverts().smallbannerView) << operation.name;
        EXPECT_TRUE(body.adBool) << operation.name;
    }
}

// The game starts offline and goes online: the first call initialises the network
// and requests the adverts instead of showing one; the banner then comes by itself.
TEST(AdsManager, TheFirstCallOnlineInitialisesInsteadOfShowing) {
    for (const Operation& operation : showOperations) {
        AdvertRun run({.online = false});
        run.start("LevelSelection");
        // Going online only after the start leaves the network uninitialised, so the operation
        // below is the first call to find a connection.
        run.device.setOnline(true);
        const BodyTrigger& body = referee(run);
        operation.call(run.ads());
        EXPECT_TRUE(run.ads().isInternet) << operation.name;
        EXPECT_TRUE(run.ads().isAdInitialized) << operation.name;
        EXPECT_TRUE(run.network.isInitialized()) << operation.name;
        EXPECT_FALSE(run.interstitialOnScreen()) << operation.name;
        EXPECT_EQ(run.videoPlaying(), "") << operation.name;
        EXPECT_TRUE(body.adBool) << operation.name << ": adBool stays set";
        EXPECT_TRUE(run.eventually([&] { return run.smallBannerOnScreen(); })) << operation.name;
        // Holds for ShowLargeAdmobBanner too: although it was the call made, only the small banner
        // is on screen at this point.
        EXPECT_FALSE(run.largeBannerOnScreen()) << operation.name;
    }
}

TEST(AdsManager, StartingOnlineRequestsEveryAdvertOnce) {
    AdvertRun run;
    run.start("LevelSelection");
    Ads_Manager& ads = run.ads();
    EXPECT_TRUE(ads.isAdInitialized);
    EXPECT_TRUE(run.network.isInitialized());
    EXPECT_TRUE(run.videos.isInitialized());
    // Holds the views from the start, so the comparison at the end would notice if showing a
    // banner had replaced either of them with a new request.
    const Ads_Manager::Adverts first = ads.adverts();
    ASSERT_TRUE(first.smallbannerView && first.largebannerView && first.interstitial);
    // Both loads must be over first: the large banner's absence below means something only once it
    // could have been shown.
    ASSERT_TRUE(
        run.eventually([&] { return ads.SmallBannerOnceLoaded && ads.LargeBannerOnceLoaded; }));
    EXPECT_TRUE(run.smallBannerOnScreen());
    EXPECT_FALSE(run.largeBannerOnScreen()) << "the large banner waits to be shown";
    ads.ShowSmallAdmobBanner();
    EXPECT_EQ(ads.adverts().smallbannerView, first.smallbannerView);
    EXPECT_EQ(ads.adverts().largebannerView, first.largebannerView);
}

TEST(AdsManager, TheSmallBannerBeforeItHasLoadedComesByItselfLater) {
    kv::SimAdvertSettings slow = filling();
    // A one-second load keeps the banner unloaded during the show and hide calls below, which come
    // before the test waits for it.
    slow.loadSeconds = 1;
    AdvertRun run({.network = slow});
    run.start("LevelSelection");
    run.ads().ShowSmallAdmobBanner();
    EXPECT_FALSE(run.ads().SmallBannerOnceLoaded);
    EXPECT_FALSE(run.smallBannerOnScreen());
    run.ads().HideSmallAdmobBanner();  // not loaded yet: nothing to hide
    // Neither early call may cancel the banner: it still comes on screen when its load ends.
    EXPECT_TRUE(run.eventually([&] { return run.smallBannerOnScreen(); }));
}

// Takes both banners through showing and hiding once loaded, then repeats the small one without a
// connection, where hiding still works and showing doesn't.
TEST(AdsManager, BannersShowAndHideOnceLoaded) {
    AdvertRun run;
    run.start("LevelSelection");
    Ads_Manager& ads = run.ads();
    ASSERT_TRUE(
        run.eventually([&] { return ads.SmallBannerOnceLoaded && ads.LargeBannerOnceLoaded; }));
    ads.ShowLargeAdmobBanner();
    EXPECT_TRUE(run.largeBannerOnScreen());
    ads.HideLargeOnRemoveAd();
    EXPECT_FALSE(run.largeBannerOnScreen());
    ads.HideSmallAdmobBanner();
    EXPECT_FALSE(run.smallBannerOnScreen());
    ads.ShowSmallAdmobBanner();
    EXPECT_TRUE(run.smallBannerOnScreen());
    run.device.setOnline(false);
    ads.HideSmallAdmobBanner();  // hiding asks for no network
    EXPECT_FALSE(run.smallBannerOnScreen());
    // Showing needs a connection even for a banner that has already loaded, so this call must
    // change nothing.
    ads.ShowSmallAdmobBanner();
    EXPECT_FALSE(run.smallBannerOnScreen());
}

TEST(AdsManager, ADestroyedBannerNeverComesBack) {
    AdvertRun run;
    run.start("LevelSelection");
    Ads_Manager& ads = run.ads();
    ASSERT_TRUE(
        run.eventually([&] { return ads.SmallBannerOnceLoaded && ads.LargeBannerOnceLoaded; }));
    // Taken before the destroy calls: the manager must still hold the same views after the show
    // calls, which rules out a new request.
    const Ads_Manager::Adverts before = ads.adverts();
    ads.DestroySmallBanner();
    ads.DestroyLargeBanner();
    ads.ShowSmallAdmobBanner();
    ads.ShowLargeAdmobBanner();
    EXPECT_FALSE(run.smallBannerOnScreen());
    EXPECT_FALSE(run.largeBannerOnScreen());
    EXPECT_EQ(ads.adverts().smallbannerView, before.smallbannerView) << "not requested again";
    EXPECT_EQ(ads.adverts().largebannerView, before.largebannerView);
}

// The level-end and pause adverts: a video when one is ready, else the
// interstitial, else nothing; only the level-end one disarms the attempt's adBool.
TEST(AdsManager, LevelEndAndPauseAdvertsPreferAVideo) {
    // `video` is the name videoPlaying() should return, empty when none should play, and
    // `interstitial` says whether one should be on screen.
    struct Case {
        const char* name;
        kv::SimAdvertSettings network;
        kv::SimAdvertSettings videos;
        std::string video;
        bool interstitial;
    };
    // The first row has both services filling and still expects the video alone, the second leaves
    // only the interstitial, and the third leaves nothing to show.
    const std::vector<Case> cases = {
        {"video ready", filling(), filling(), "video", false},
        {"no video", filling(), notFilling(), "", true},
        {"neither", notFilling(), notFilling(), "", false},
    };
    for (const bool levelEnd : {true, false}) {
        for (const Case& c : cases) {
            const std::string name = std::string(levelEnd ? "level end, " : "pause, ") + c.name;
            AdvertRun run({.network = c.network, .videos = c.videos});
            run.start("LevelSelection");
            // Only the row that expects an interstitial waits for one to load; with nothing
            // filling, the wait in the third row could only run out.
            if (c.interstitial) {
                ASSERT_TRUE(run.eventually([&] { return run.interstitialLoaded(); })) << name;
            }
            const BodyTrigger& body = referee(run);
            if (levelEnd)
                run.ads().Show_Video_Admob();
            else
                run.ads().Show_Video_Admob_Pause();
            EXPECT_EQ(run.videoPlaying(), c.video) << name;
            EXPECT_EQ(run.interstitialOnScreen(), c.interstitial) << name;
            // Depends on the call and not on what was shown: the level-end call clears adBool even
            // in the row where no advert appears, and the pause call leaves it set in all three.
            EXPECT_EQ(body.adBool, !levelEnd) << name;
        }
    }
}

// Each closed interstitial brings a fresh one (requested on the network's thread),
// so every pause for which one is ready shows an advert.
TEST(AdsManager, EveryPauseShowsAnAdvertWhenOneIsReady) {
    // No videos fill, so each pause has to fall through to the interstitial.
    AdvertRun run({.videos = notFilling()});
    run.start("Main");
    for (int pause = 0; pause < 3; ++pause) {
        // Remembers the interstitial about to be shown. Once it is closed, a different one in its
        // place tells that the replacement was requested, and the next round waits for that one to
        // load before pausing again.
        const auto shown = run.ads().adverts().interstitial;
        ASSERT_TRUE(run.eventually([&] { return run.interstitialLoaded(); })) << pause;
        run.game->gui().OnButtonPress("Pause");
        EXPECT_TRUE(run.interstitialOnScreen()) << pause;
        run.closeInterstitial();
        EXPECT_TRUE(run.eventually([&] { return run.ads().adverts().interstitial != shown; }))
            << pause;
        run.game->gui().OnButtonPress("Resume");
    }
}

// The first call comes with an interstitial loaded but nothing armed, so it must show nothing.
// Each round then arms one showing through start(), uses it up and asks a second time, which must
// be refused.
TEST(AdsManager, TheLoadingInterstitialShowsOncePerStart) {
    AdvertRun run({.videos = notFilling()});
    run.start("LevelSelection");
    Ads_Manager& ads = run.ads();
    ASSERT_TRUE(run.eventually([&] { return run.interstitialLoaded(); }));
    ads.ShowInterstitialloading();
    EXPECT_FALSE(run.interstitialOnScreen()) << "not armed";
    for (int showing = 0; showing < 2; ++showing) {
        ads.start();
        ads.ShowInterstitialloading();
        EXPECT_TRUE(run.interstitialOnScreen()) << showing;
        EXPECT_FALSE(ads.adbool) << showing;
        run.closeInterstitial();
        // Without this wait the refusal below could come from having nothing loaded, and would say
        // nothing about the used-up arming.
        ASSERT_TRUE(run.eventually([&] { return run.interstitialLoaded(); })) << showing;
        ads.ShowInterstitialloading();
        EXPECT_FALSE(run.interstitialOnScreen()) << showing << ": one showing per start()";
    }
}

// Compares addresses as well as counting: a single manager left after the load would not be enough
// if it were the new scene's copy and not the first.
TEST(AdsManager, ALaterCopyRemovesItselfAndTheFirstSurvivesLoads) {
    AdvertRun run;
    run.start("LevelSelection");
    Ads_Manager* first = &run.ads();
    kv::GameObject* holder = &first->gameObject();
    run.game->world().loadScene("Main");
    // Gives the load and the removal of the copy time to finish before anything is checked.
    run.game->frames(2);
    ASSERT_EQ(run.game->world().activeSceneName(), "Main");
    EXPECT_EQ(&run.ads(), first);
    EXPECT_FALSE(holder->destroyed());
    int managers = 0;
    // The world's list may still hold destroyed objects, so those are skipped and only live
    // managers count.
    for (const auto& object : run.game->world().objects())
        if (!object->destroyed() && object->getComponent<Ads_Manager>()) ++managers;
    EXPECT_EQ(managers, 1);
}

// The rewarded path: a finished video shows the granted continue, a skipped one
// grants it without the extra life, a failed one changes nothing.
TEST(AdsManager, RewardedVideoResults) {
    struct Case {
        kv::ShowResult result;
        bool extraLifeShown;
    };
    for (const Case c : {Case{kv::ShowResult::finished, true}, Case{kv::ShowResult::skipped, false},
                         Case{kv::ShowResult::failed, false}}) {
        kv::SimAdvertSettings videos = filling();
        videos.videoResult = c.result;
        AdvertRun run({.videos = videos});
        run.start("Main");
        GUIController& gui = run.game->gui();
        // Sets the icons to the opposite of an extra life: the img ones off and the lifeminus ones
        // on. A finished video then has to change both to pass, while a skipped or failed one must
        // leave both as they are.
        for (auto* icon : {&gui.img1, &gui.img2, &gui.img3}) (*icon)->setActive(false);
        for (auto* icon : {&gui.lifeminus1, &gui.lifeminus2, &gui.lifeminus3})
            (*icon)->setActive(true);
        EXPECT_TRUE(run.ads().isRewardedReady());
        run.ads().ShowRewardedVideoAd();
        EXPECT_EQ(run.videoPlaying(), "rewardedVideo");
        // Moves the video service on by the video's whole length, so the result arrives here
        // without running any game frames.
        run.videos.update(videos.videoSeconds);  // the video runs out and reports
        const int result = static_cast<int>(c.result);
        EXPECT_EQ(gui.img2->activeSelf(), c.extraLifeShown) << result;
        EXPECT_EQ(gui.lifeminus1->activeSelf(), !c.extraLifeShown) << result;
        EXPECT_FALSE(gui.VideoNotAvailable->activeSelf()) << result;
        // No checkpoint passed: the rider comes back through a reload of the level.
        run.game->frames(1);
        // The stored number is compared with a bool, so Respawn must be exactly 1 after a finished
        // or skipped video and 0 after a failed one.
        EXPECT_EQ(run.game->store().getInt("Respawn"), c.result != kv::ShowResult::failed)
            << result;
    }
}

// With no rewarded video the level doesn't fail at once: the notice appears over the open offer,
// and within half a second the fail panel replaces the offer, level_fail is recorded and the crash
// count is cleared.
TEST(AdsManager, NoRewardedVideoFailsTheLevelAfterTheNotice) {
    AdvertRun run({.videos = notFilling()});
    run.start("Main");
    GUIController& gui = run.game->gui();
    gui.RewardVideoPanel->setActive(true);
    // Starts from a count other than 0, so the 0 at the end has to come from the failure.
    run.game->store().setInt("crashed", 3);
    EXPECT_FALSE(run.ads().isRewardedReady());
    run.ads().ShowRewardedVideoAd();
    EXPECT_TRUE(gui.VideoNotAvailable->activeSelf());
    EXPECT_TRUE(gui.RewardVideoPanel->activeSelf()) << "the offer stays until the failure";
    run.game->seconds(0.5f);
    EXPECT_TRUE(gui.LevelFailPanel->activeSelf());
    // The run's whole event list is compared, so a second level_fail or an unexpected event breaks
    // the test as well.
    const std::vector<kv::SimAnalytics::Event> failed = {{"level_start", {{"level_index", 1}}},
                                                         {"level_fail", {{"level_index", 1}}}};
    EXPECT_EQ(run.analytics.eventsThisRun(), failed);
    EXPECT_FALSE(gui.RewardVideoPanel->activeSelf());
    EXPECT_EQ(run.game->store().getInt("crashed"), 0);
}

// Asking for readiness does the connection check and the initialisation itself. Offline it answers
// false and initialises nothing; the first call online initialises but still answers false; only
// the call after that answers true.
TEST(AdsManager, RewardedReadinessChecksTheNetworkFirst) {
    AdvertRun run({.online = false});
    run.start("LevelSelection");
    EXPECT_FALSE(run.ads().isRewardedReady());
    EXPECT_FALSE(run.ads().isAdInitialized);
    run.device.setOnline(true);
    EXPECT_FALSE(run.ads().isRewardedReady()) << "the first call online initialises";
    EXPECT_TRUE(run.ads().isAdInitialized);
    EXPECT_TRUE(run.ads().isRewardedReady());
}

// These are the ids a manager ends up with when the scene gives none; the next test loads a scene
// that replaces some of them.
TEST(AdsManager, RegistrationsComeFromTheApp) {
    AdvertRun run;
    run.start("LevelSelection");
    EXPECT_EQ(run.ads().appID, "app-test");
    EXPECT_EQ(run.ads().bannerID, "banner-test");
    EXPECT_EQ(run.ads().interstitialID, "interstitial-test");
    EXPECT_EQ(run.ads().videoAdID, "game-test");
}

// The scene's own app and video ids win, while bannerID still has the run's value, so
// registrations are replaced one by one and not as a set.
TEST(AdsManager, ASceneMaySetItsOwnRegistrationsAndPositions) {
    AdvertRun ownScene;
    ownScene.game->loadFixture("ads/own_registrations.json");
    ownScene.game->frames(1);
    EXPECT_EQ(ownScene.ads().appID, "scene-app");
    EXPECT_EQ(ownScene.ads().videoAdID, "scene-game");
    EXPECT_EQ(ownScene.ads().bannerID, "banner-test");
    EXPECT_EQ(ownScene.ads().bannerSmallPosition, kv::AdPosition::bottom);
    ASSERT_TRUE(ownScene.eventually([&] { return ownScene.ads().SmallBannerOnceLoaded.load(); }));
    // Has to stop the test on failure, because the next line reads the first banner and an empty
    // list has none.
    ASSERT_EQ(ownScene.network.onScreen().banners.size(), 1u);
    EXPECT_EQ(ownScene.network.onScreen().banners[0].position, kv::AdPosition::bottom);
}

TEST(AdsManager, AMissingVideoGameIdIsReportedAndTheServiceStaysOff) {
    AdvertRun run;
    // The registrations are static, so they have to be cleared before run.start() brings up the
    // scene whose manager uses them.
    Ads_Manager::registrations.videoAdID.clear();
    ::testing::internal::CaptureStderr();
    // The start has to happen inside the capture, since that is when the message about the empty
    // id is written.
    run.start("LevelSelection");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("videoAdID is empty"), std::string::npos) << said;
    EXPECT_FALSE(run.videos.isInitialized());
}

}  // namespace
