// The simulated advert network: adverts load on the network's own thread after
// their delay, or never; banners are on screen from loading until hidden or
// destroyed; taps leave the application for the store page.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/services/services_fixture.h"
#include "platform/services/sim/sim_ad_network.h"

namespace kv::test {
namespace {

using Clock = std::chrono::steady_clock;

// What the handlers of one advert saw, written from the network's thread.
struct Events {
    // Handlers run on the network's thread while the test thread polls, hence the lock around both
    // lists. The thread id is taken inside the call, so it names the thread that raised the event.
    void note(const std::string& what) {
        std::lock_guard lock(mutex);
        seen.push_back(what);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> list() const {
        std::lock_guard lock(mutex);
        return seen;
    }
    size_t count() const { return list().size(); }
    // With no events the answer is false, so a test in which nothing fired cannot pass by
    // accident.
    bool allOffThread(std::thread::id caller) const {
        std::lock_guard lock(mutex);
        for (auto id : threads)
            if (id == caller) return false;
        return !threads.empty();
    }
    // The handlers hold a pointer to this object, which must stay in place until the last event
    // has arrived.
    void subscribeAll(Advert& advert) {
        advert.subscribe(AdEvent::loaded, [this] { note("loaded"); });
        advert.subscribe(AdEvent::closed, [this] { note("closed"); });
        advert.subscribe(AdEvent::leftApplication, [this] { note("left"); });
    }
    mutable std::mutex mutex;
    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;
};

// Counts banners only; an interstitial on screen does not show up here.
bool onScreen(const SimAdNetwork& network, int count) {
    return network.onScreen().banners.size() == size_t(count);
}

TEST(SimAdNetwork, LoadedIsRaisedFromTheNetworksThreadAfterTheDelay) {
    SimAdvertSettings settings = quickAdverts();
    settings.loadSeconds = 0.05;
    SimAdNetwork network(settings);
    network.initialize("app");
    auto banner = network.createBanner("unit", AdSize::standardBanner(), AdPosition::bottom);
    std::atomic<int64_t> loadedAfterNs = -1;
    // The clock starts when the lambda is made, before load() is called, so the measured time can
    // exceed the delay but does not fall below it when the load is on time. The initial -1 fails
    // the check if the handler did not run.
    banner->subscribe(AdEvent::loaded, [&, start = Clock::now()] {
        loadedAfterNs = std::chrono::nanoseconds(Clock::now() - start).count();
    });
    Events events;
    // Subscribed after the timing handler. Handlers are called in order of subscription, so once
    // this count reaches 1 the time has been stored.
    events.subscribeAll(*banner);
    banner->load({});
    ASSERT_TRUE(waitFor([&] { return events.count() == 1; }));
    EXPECT_EQ(events.list(), (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(events.allOffThread(std::this_thread::get_id()));
    EXPECT_GE(loadedAfterNs, 50'000'000) << "not before loadSeconds";
    // No show() was called: a banner goes on screen as soon as it has loaded.
    const AdvertsOnScreen seen = network.onScreen();
    ASSERT_EQ(seen.banners.size(), 1u);
    EXPECT_EQ(seen.banners[0].size, AdSize::standardBanner());
    EXPECT_EQ(seen.banners[0].position, AdPosition::bottom);
    EXPECT_FALSE(seen.interstitial);
}

TEST(SimAdNetwork, NothingLoadsWhenOffWithoutFillOrBeforeInitialisation) {
    struct Case {
        const char* what;
        bool enabled, fill, initialised;
    };
    // Each row breaks one of the three conditions and keeps the other two, so each is shown to be
    // enough by itself to stop a load.
    const Case cases[] = {
        {"adverts off", false, true, true},
        {"no fill", true, false, true},
        {"never initialised", true, true, false},
    };
    for (const Case& c : cases) {
        SimAdvertSettings settings = quickAdverts();
        settings.enabled = c.enabled;
        settings.fill = c.fill;
        SimAdNetwork network(settings);
        if (c.initialised) network.initialize("app");
        auto banner = network.createBanner("unit", AdSize::standardBanner(), AdPosition::top);
        auto interstitial = network.createInterstitial("unit");
        Events events;
        events.subscribeAll(*banner);
        events.subscribeAll(*interstitial);
        banner->load({});
        interstitial->load({});
        // That nothing happens cannot be waited for, hence a fixed pause instead of waitFor.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a load due at once is done
        EXPECT_EQ(events.count(), 0u) << c.what;
        EXPECT_FALSE(interstitial->isLoaded()) << c.what;
        EXPECT_TRUE(onScreen(network, 0)) << c.what;
    }
}

TEST(SimAdNetwork, ABannerIsOnScreenFromLoadingUntilHiddenAndDestroyIsForGood) {
    SimAdNetwork network(quickAdverts());
    network.initialize("app");
    auto small = network.createBanner("unit", AdSize::standardBanner(), AdPosition::bottom);
    auto large = network.createBanner("unit", AdSize::mediumRectangle(), AdPosition::center);
    Events smallEvents, largeEvents;
    smallEvents.subscribeAll(*small);
    largeEvents.subscribeAll(*large);
    small->load({});
    large->load({});
    large->hide();  // hidden before it has loaded: stays off once loaded
    // Hiding does not cancel the load: the loaded event still comes for the hidden banner.
    ASSERT_TRUE(waitFor([&] { return smallEvents.count() == 1 && largeEvents.count() == 1; }));
    AdvertsOnScreen seen = network.onScreen();
    ASSERT_EQ(seen.banners.size(), 1u);
    EXPECT_EQ(seen.banners[0].size, AdSize::standardBanner());

    // Both calls count at once, with no wait for the network's thread, but seen is a snapshot and
    // has to be fetched again.
    large->show();
    small->hide();
    seen = network.onScreen();
    ASSERT_EQ(seen.banners.size(), 1u);
    EXPECT_EQ(seen.banners[0].size, AdSize::mediumRectangle());

    // After destroy() neither show() nor load() brings the banner back. The small one is destroyed
    // right after being shown, which must take it off the screen too.
    large->destroy();
    large->show();
    large->load({});
    small->show();
    small->destroy();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(onScreen(network, 0));
    EXPECT_EQ(largeEvents.count(), 1u) << "a destroyed banner loads no more";
}

TEST(SimAdNetwork, AnInterstitialShowsOnceUntilClosedAndClosedComesFromTheNetworksThread) {
    SimAdNetwork network(quickAdverts());
    network.initialize("app");
    auto interstitial = network.createInterstitial("unit");
    Events events;
    events.subscribeAll(*interstitial);
    interstitial->show();
    EXPECT_FALSE(network.onScreen().interstitial) << "not loaded yet";
    interstitial->load({});
    ASSERT_TRUE(waitFor([&] { return interstitial->isLoaded(); }));
    interstitial->show();
    // Keeps the handle from the snapshot, since closeInterstitial() has to be told which advert to
    // close.
    const auto shown = network.onScreen().interstitial;
    ASSERT_TRUE(shown);
    EXPECT_FALSE(interstitial->isLoaded()) << "an interstitial is shown once";
    network.closeInterstitial(*shown);
    // The screen clears at once, while closed is raised from the network's thread, so the event is
    // waited for.
    EXPECT_FALSE(network.onScreen().interstitial);
    ASSERT_TRUE(waitFor([&] { return events.count() == 2; }));
    EXPECT_EQ(events.list(), (std::vector<std::string>{"loaded", "closed"}));
    EXPECT_TRUE(events.allOffThread(std::this_thread::get_id()));
    interstitial->show();
    EXPECT_FALSE(network.onScreen().interstitial);
}

TEST(SimAdNetwork, TappingAnAdvertOpensTheStorePageAndLeavesTheApplication) {
    // Declared before the network, so it is installed before the first tap and still there when
    // the network goes.
    NotingDevice device;
    SimAdNetwork network(quickAdverts());
    network.initialize("app");
    auto banner = network.createBanner("unit", AdSize::standardBanner(), AdPosition::bottom);
    auto interstitial = network.createInterstitial("unit");
    Events bannerEvents, interstitialEvents;
    bannerEvents.subscribeAll(*banner);
    interstitialEvents.subscribeAll(*interstitial);
    banner->load({});
    interstitial->load({});
    ASSERT_TRUE(waitFor([&] { return onScreen(network, 1) && interstitial->isLoaded(); }));
    interstitial->show();

    network.click(network.onScreen().banners[0].advert);
    network.click(*network.onScreen().interstitial);
    // The banner gets two events, loaded and left; the interstitial gets a third, closed, since a
    // tap also ends it.
    ASSERT_TRUE(
        waitFor([&] { return bannerEvents.count() == 2 && interstitialEvents.count() == 3; }));
    EXPECT_EQ(bannerEvents.list(), (std::vector<std::string>{"loaded", "left"}));
    EXPECT_EQ(interstitialEvents.list(), (std::vector<std::string>{"loaded", "left", "closed"}))
        << "the player comes back to the game with the interstitial gone";
    EXPECT_TRUE(interstitialEvents.allOffThread(std::this_thread::get_id()));
    EXPECT_EQ(device.opened(), (std::vector<std::string>{"https://store.example/korvane",
                                                         "https://store.example/korvane"}));
    EXPECT_TRUE(onScreen(network, 1)) << "the banner stays";
    EXPECT_FALSE(network.onScreen().interstitial);
}

TEST(SimAdNetwork, RemovedSubscriptionsAreNotCalledEvenWhenRemovedByAnEarlierHandler) {
    SimAdNetwork network(quickAdverts());
    network.initialize("app");
    auto banner = network.createBanner("unit", AdSize::standardBanner(), AdPosition::bottom);
    Events events;
    // Captured by reference and read when the first handler runs, by which time the second
    // subscription has filled it in; it has to be declared ahead of both.
    AdSubscription second = 0;
    // The manager's left-application handler unsubscribes the advert's handlers as it runs.
    banner->subscribe(AdEvent::loaded, [&] {
        events.note("first");
        banner->unsubscribe(second);
    });
    second = banner->subscribe(AdEvent::loaded, [&] { events.note("second"); });
    const AdSubscription removed =
        banner->subscribe(AdEvent::loaded, [&] { events.note("third"); });
    banner->subscribe(AdEvent::loaded, [&] { events.note("fourth"); });
    banner->unsubscribe(removed);
    banner->unsubscribe(removed);  // twice: ignored
    banner->unsubscribe(12345);    // unknown: ignored
    // The third handler is gone before the load; the first runs and removes the second, which was
    // due next; the fourth still gets its call. Because order is kept, a second handler called by
    // mistake would come before the fourth and spoil the list.
    banner->load({});
    ASSERT_TRUE(waitFor([&] { return events.count() == 2; }));
    EXPECT_EQ(events.list(), (std::vector<std::string>{"first", "fourth"}));
}

TEST(SimAdNetwork, AdvertsOutlivingTheNetworkDoNothing) {
    std::shared_ptr<Banner> banner;
    std::shared_ptr<Interstitial> interstitial;
    Events events;
    {
        SimAdvertSettings settings = quickAdverts();
        // Ten seconds keep the load pending when the block ends, so the network is destroyed with
        // work still waiting.
        settings.loadSeconds = 10;
        SimAdNetwork network(settings);
        network.initialize("app");
        banner = network.createBanner("unit", AdSize::standardBanner(), AdPosition::bottom);
        interstitial = network.createInterstitial("unit");
        events.subscribeAll(*banner);
        banner->load({});  // still loading as the network goes
    }
    // The shared pointers keep the adverts alive past their network; these calls must then do
    // nothing rather than reach for it.
    banner->load({});
    banner->show();
    interstitial->load({});
    interstitial->show();
    EXPECT_FALSE(interstitial->isLoaded());
    // The pending load was dropped: no loaded event came out of the teardown.
    EXPECT_EQ(events.count(), 0u);
}

}  // namespace
}  // namespace kv::test
