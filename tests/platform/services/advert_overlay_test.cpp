// The overlay over a game screen (tests/fixtures/ui/levels.json: level buttons in
// the middle, Pause in the top-right corner bound to Escape): adverts drawn where
// the network puts them, the game held behind full-screen ones, taps and keys
// kept from the game, and the close and skip buttons.
#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/services/services_fixture.h"
#include "platform/services/sim/advert_overlay.h"
#include "platform/services/sim/sim_ad_network.h"
#include "platform/services/sim/sim_video_ads.h"
#include "platform/ui/ui_fixture.h"

namespace kv::test {
namespace {

using Calls = std::vector<std::string>;
using Kinds = std::vector<AdvertKind>;

// Centres of the overlay's buttons at 1280 x 720.
const Vec2 closeButton{1212, 68};
const Vec2 skipButton{1166, 608};
const Vec2 middle{640, 360};
const Vec2 pauseButton{1240, 40};

// Joins the simulated advert network and video player to a game screen through one overlay. The
// overlay is built from references to network and videos, so it is declared after them and goes
// before them.
struct OverlayFixture {
    explicit OverlayFixture(SimAdvertSettings settings = quickAdverts())
        : network(settings), videos(settings) {
        // The engine gets a pointer to a member of this fixture, which is why the destructor takes
        // the overlay out again before the members are destroyed.
        game.engine.addSystem(&overlay);
        network.initialize("app");
        videos.initialize("game", true);
    }
    ~OverlayFixture() { game.engine.removeSystem(&overlay); }

    // Frames until `done`, a bounded number.
    bool framesUntil(const std::function<bool()>& done) {
        // Running a frame between checks lets both the engine and the overlay move on while the
        // test waits; the result is false when the condition is not met within the bound.
        return waitFor(done, [this] { game.frame(); });
    }
    // Loading takes time, so frames run until the advert reports itself loaded. The one frame
    // after show() gives the overlay its turn to put the advert up, so callers can check the
    // screen straight away.
    std::shared_ptr<Interstitial> shownInterstitial() {
        auto interstitial = network.createInterstitial("unit");
        interstitial->load({});
        EXPECT_TRUE(framesUntil([&] { return interstitial->isLoaded(); }));
        interstitial->show();
        game.frame();
        return interstitial;
    }
    // The key is held for one frame and released for another, so that the game or the overlay sees
    // both changes. A press therefore also spends two frames of any close delay that is running.
    void pressKey(const char* key) {
        game.input.pressKey(key);
        game.frame();
        game.input.releaseKey(key);
        game.frame();
    }

    // Notes the addresses that adverts open. Declared first, it outlives the network, the videos
    // and the game.
    NotingDevice device;
    SimAdNetwork network;
    SimVideoAds videos;
    UiFixture game{"levels.json"};
    AdvertOverlay overlay{network, videos};
};

TEST(AdvertOverlay, BannersSitAtTheirAnchorsInReferencePixelsAndSurviveSceneLoads) {
    struct Case {
        AdSize size;
        AdPosition position;
        AdvertKind kind;
        ui::ScreenRect at1280, at2560;
    };
    // The rectangles are x, y, width, height. A 320 x 50 banner at the bottom of 1280 x 720 starts
    // at x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670. At 2560 x 1440 all four numbers
    // double, so a banner keeps its share of the screen.
    const Case cases[] = {
        {AdSize::standardBanner(),
         AdPosition::bottom,
         AdvertKind::smallBanner,
         {480, 670, 320, 50},
         {960, 1340, 640, 100}},
        {AdSize::mediumRectangle(),
         AdPosition::topRight,
         AdvertKind::largeBanner,
         {980, 0, 300, 250},
         {1960, 0, 600, 500}},
        {AdSize::standardBanner(),
         AdPosition::center,
         AdvertKind::smallBanner,
         {480, 335, 320, 50},
         {960, 670, 640, 100}},
        {AdSize::mediumRectangle(),
         AdPosition::bottomLeft,
         AdvertKind::largeBanner,
         {0, 470, 300, 250},
         {0, 940, 600, 500}},
    };
    for (const Case& c : cases) {
        OverlayFixture f;
        auto banner = f.network.createBanner("unit", c.size, c.position);
        banner->load({});
        ASSERT_TRUE(f.framesUntil([&] { return f.overlay.onScreen() == Kinds{c.kind}; }));
        const auto layout = ui::layoutUi(f.game.engine.world(), {1280, 720});
        // The test counts on the banner being laid out last. That entry may be a part deep inside
        // the banner, so the loop climbs to the direct child of "Banners", whose rectangle is that
        // of the whole advert.
        const GameObject* widget = layout.back().object;
        while (widget->parent()->name() != "Banners") widget = widget->parent();
        EXPECT_EQ(ui::screenRectOf(*widget, {1280, 720}), c.at1280);
        EXPECT_EQ(ui::screenRectOf(*widget, {2560, 1440}), c.at2560);
        EXPECT_FALSE(f.game.engine.time().held) << "a banner holds nothing";

        // The load replaces the game's scene, and the frame after it lets the overlay run in the
        // new one. Hiding the banner is likewise checked after a frame, when the overlay has had
        // its turn.
        f.game.engine.world().loadSceneFile(uiFixture("routing.json"));
        f.game.frame();
        EXPECT_EQ(f.overlay.onScreen(), Kinds{c.kind}) << "kept across the load";
        banner->hide();
        f.game.frame();
        EXPECT_EQ(f.overlay.onScreen(), Kinds{});
    }
}

TEST(AdvertOverlay, TheInterstitialHoldsTheGameAndItsCloseButtonWorksAfterTheDelayInRealTime) {
    OverlayFixture f;
    f.game.engine.time().timeScale = 0;  // the settings panel: scaled time stands still
    auto interstitial = f.shownInterstitial();
    // The closed event may come on another thread and a little late, so the counter is atomic and
    // is waited for below instead of being read at once.
    std::atomic<int> closed = 0;
    interstitial->subscribe(AdEvent::closed, [&] { ++closed; });
    EXPECT_EQ(f.overlay.onScreen(), Kinds{AdvertKind::interstitial});
    EXPECT_TRUE(f.overlay.holdsGame());

    // Three ways into the game are tried while the close button is still inactive: a tap where
    // Pause lies, a tap elsewhere on the screen and the key bound to Pause. None may close the
    // advert or reach a game button.
    f.game.tap(0, pauseButton);  // under the close button, not active yet
    f.game.tap(0, {100, 600});   // the cover
    f.pressKey("Escape");
    EXPECT_EQ(f.game.calls(), Calls{}) << "nothing reaches the game behind";
    EXPECT_TRUE(f.game.engine.time().held);
    EXPECT_FALSE(f.overlay.closeAdvert()) << "before closeDelaySeconds";
    EXPECT_EQ(f.overlay.onScreen(), Kinds{AdvertKind::interstitial});

    // With the time scale at 0, scaled time cannot move, so a delay counted in it would not end
    // and the tap below would do nothing.
    for (int i = 0; i < 30; ++i) f.game.frame();  // 0.5 s of real time
    f.game.tap(0, closeButton);
    EXPECT_EQ(f.overlay.onScreen(), Kinds{});
    EXPECT_TRUE(waitFor([&] { return closed == 1; }));
    // The advert leaves the screen with the tap, but the hold is checked after one more frame, in
    // which the overlay can let the game go.
    f.game.frame();
    EXPECT_FALSE(f.game.engine.time().held);
    EXPECT_EQ(f.game.calls(), Calls{});

    // A second interstitial has to wait out its own delay: the time that passed for the first one
    // does not count, so an immediate close is refused again.
    auto second = f.shownInterstitial();
    EXPECT_FALSE(f.overlay.closeAdvert());
    for (int i = 0; i < 30; ++i) f.game.frame();
    EXPECT_TRUE(f.overlay.closeAdvert()) << "the automation's close, as the player's tap";
    EXPECT_EQ(f.overlay.onScreen(), Kinds{});
}

// Escape and Return (a gamepad's B) close the interstitial as a tap on its close button does,
// once the button works, and skip a skippable video.
TEST(AdvertOverlay, TheKeysCloseAnAdvertOnceItsCloseButtonWorks) {
    for (const char* key : {"Escape", "Return"}) {
        OverlayFixture f;
        auto interstitial = f.shownInterstitial();
        // This first press comes right after the advert appears. It must be swallowed, neither
        // closing the advert nor being kept and applied once the button works.
        f.pressKey(key);
        EXPECT_EQ(f.overlay.onScreen(), Kinds{AdvertKind::interstitial}) << key << " too early";
        for (int i = 0; i < 30; ++i) f.game.frame();  // 0.5 s of real time
        f.pressKey(key);
        EXPECT_EQ(f.overlay.onScreen(), Kinds{}) << key;
        EXPECT_EQ(f.game.calls(), Calls{}) << "the game behind takes nothing";

        std::vector<ShowResult> results;
        f.videos.show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
        f.game.frame();
        f.pressKey(key);
        EXPECT_EQ(f.overlay.onScreen(), Kinds{AdvertKind::video}) << "a rewarded video plays on";
        // 61 frames, just over a second, let the rewarded video run to its end and report
        // finished, so the skippable one starts on an empty screen.
        for (int i = 0; i < 61; ++i) f.game.frame();
        f.videos.show("video", [&](ShowResult r) { results.push_back(r); });
        f.game.frame();
        f.pressKey(key);
        EXPECT_EQ(f.overlay.onScreen(), Kinds{}) << key;
        // The order matters: the rewarded video gives finished although the key was pressed during
        // it, and the plain one gives skipped.
        EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::finished, ShowResult::skipped}));
        EXPECT_EQ(f.game.calls(), Calls{});
    }
}

TEST(AdvertOverlay, TappingAnAdvertOpensTheStorePage) {
    OverlayFixture f;
    auto banner = f.network.createBanner("unit", AdSize::standardBanner(), AdPosition::top);
    std::atomic<int> left = 0;
    banner->subscribe(AdEvent::leftApplication, [&] { ++left; });
    banner->load({});
    ASSERT_TRUE(f.framesUntil([&] { return !f.overlay.onScreen().empty(); }));
    // A 320 x 50 banner at the top covers x from 480 to 800 and y from 0 to 50, so this is its
    // centre.
    f.game.tap(0, {640, 25});
    EXPECT_TRUE(waitFor([&] { return left == 1; }));

    auto interstitial = f.shownInterstitial();
    f.game.tap(0, middle);
    // The tap also closes the interstitial, leaving the banner below it on screen. The device has
    // then noted the store page twice, once for each advert tapped.
    EXPECT_EQ(f.overlay.onScreen(), Kinds{AdvertKind::smallBanner});
    EXPECT_EQ(f.device.opened(),
              (Calls{"https://store.example/korvane", "https://store.example/korvane"}));
    EXPECT_EQ(f.game.calls(), Calls{}) << "the level buttons under the advert stay untouched";
}

TEST(AdvertOverlay, AVideoPlaysInRealTimeAndOnlyTheVideoPlacementSkips) {
    struct Case {
        const char* placement;
        bool skip;   // tap the skip button at once
        int frames;  // until the result
        ShowResult expected;
    };
    const Case cases[] = {
        {"video", true, 1, ShowResult::skipped},
        {"rewardedVideo", true, 61,
         ShowResult::finished},  // no skip button: the tap hits the cover
        {"video", false, 61, ShowResult::finished},
    };
    for (const Case& c : cases) {
        OverlayFixture f;
        f.game.engine.time().timeScale = 0.0005f;  // paused: crawling scaled time
        f.game.frame();
        std::vector<ShowResult> results;
        std::vector<std::thread::id> threads;
        // Starts at a value that game time does not take, so the comparison below fails if the
        // callback did not run.
        double gameTimeAtResult = -1;
        bool heldAtResult = false;
        f.videos.show(c.placement, [&](ShowResult r) {
            results.push_back(r);
            threads.push_back(std::this_thread::get_id());
            gameTimeAtResult = f.game.engine.time().time;
            heldAtResult = f.game.engine.time().held;
        });
        f.game.frame();
        EXPECT_EQ(f.overlay.onScreen(), Kinds{AdvertKind::video}) << c.placement;
        EXPECT_TRUE(f.game.engine.time().held) << c.placement;
        // Read once the video is up and the game is held. The callback's own reading must equal it
        // exactly; even crawling time would show as a difference.
        const double gameTime = f.game.engine.time().time;
        if (c.skip) {
            // Press and release fall in different frames: the release is handled in the first
            // frame of the loop below, which is why a skipped video needs a count of just 1.
            f.game.input.touchDown(0, skipButton);
            f.game.frame();
            f.game.input.touchUp(0, skipButton);
        }
        for (int i = 0; i < c.frames; ++i) f.game.frame();
        EXPECT_EQ(results, (std::vector<ShowResult>{c.expected})) << c.placement;
        EXPECT_EQ(threads, (std::vector<std::thread::id>{std::this_thread::get_id()}))
            << "on the frame thread";
        EXPECT_EQ(gameTimeAtResult, gameTime) << "no game time passed behind the video";
        EXPECT_TRUE(heldAtResult) << "delivered in the overlay's turn of a held frame";
        EXPECT_EQ(f.overlay.onScreen(), Kinds{}) << c.placement;
        EXPECT_FALSE(f.overlay.skipVideo()) << "nothing to skip";
        // The result arrives while the game is still held, and the hold is gone one frame later.
        // Code run from the callback therefore still sees a stopped game.
        f.game.frame();
        EXPECT_FALSE(f.game.engine.time().held) << c.placement;
    }
}

TEST(AdvertOverlay, SkipVideoSkipsOnlyASkippableVideo) {
    OverlayFixture f;
    std::vector<ShowResult> results;
    f.videos.show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
    f.game.frame();
    // Refusing must also leave the video running, as the finished result at the end shows.
    EXPECT_FALSE(f.overlay.skipVideo());
    for (int i = 0; i < 61; ++i) f.game.frame();
    f.videos.show("video", [&](ShowResult r) { results.push_back(r); });
    f.game.frame();
    EXPECT_TRUE(f.overlay.skipVideo());
    EXPECT_EQ(f.overlay.onScreen(), Kinds{});
    // The video leaves the screen at once, but its result is read after another frame, so the test
    // does not depend on the callback running inside skipVideo.
    f.game.frame();
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::finished, ShowResult::skipped}));
}

}  // namespace
}  // namespace kv::test
