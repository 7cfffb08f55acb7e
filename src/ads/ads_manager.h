// The game's one advert manager, in front of the banner-and-interstitial network
// and the video service: a small banner when the menu and each level start,
// interstitials from the menu's loading sequences, a video (else an
// interstitial) when a level ends and on every pause, and a rewarded-video path.
//
// The first manager made in a run is the only one: it keeps its object across
// scene loads, and a later scene's copy removes itself.
//
// Threads. The network may raise its loaded, closed and left-application events
// on a thread of its own. The handlers only set the once-loaded flags (atomics),
// unsubscribe, or request a fresh interstitial; everything they touch besides the
// flags (the adverts and their subscriptions) is guarded by one lock, which the
// frame thread takes too. The handlers the network holds reach the manager
// through a shared link that the manager cuts when it goes, under that lock, so
// an event raised after the manager has gone with its engine does nothing.
// Start-up and the show operations run on the frame thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/services/ad_network.h"
#include "platform/services/video_ads.h"

class Ads_Manager : public kv::Behaviour {
  public:
    // The game's registrations with the two advert services. They are deployment
    // values: the app fills them from its config before the first scene, and a
    // manager takes each one its scene left empty.
    struct Registrations {
        std::string appID;           // the network's application id
        std::string bannerID;        // the network's ad unit of both banners
        std::string interstitialID;  // the network's ad unit of the interstitial
        std::string videoAdID;       // the video service's game id
    };
    static Registrations registrations;

    // The video service's placements.
    static constexpr const char* videoPlacement = "video";
    static constexpr const char* rewardedPlacement = "rewardedVideo";

    static kv::Ref<Ads_Manager> Instance;  // the single ad manager of the run

    // ---- configured ----
    std::string appID;
    std::string bannerID;
    std::string interstitialID;
    kv::AdPosition bannerSmallPosition = kv::AdPosition::topLeft;
    kv::AdPosition bannerLargePosition = kv::AdPosition::bottomLeft;
    std::string videoAdID;
    bool enableTestMode = false;

    // ---- state (the adverts are guarded by the network lock; see adverts()) ----
    std::atomic<bool> SmallBannerOnceLoaded = false;
    std::atomic<bool> LargeBannerOnceLoaded = false;
    bool isInternet = false;       // the most recent reachability check
    bool isAdInitialized = false;  // the network is initialised and the adverts requested
    bool adbool = false;           // arms ShowInterstitialloading for one showing

    // The adverts as they are now, read under the network lock.
    struct Adverts {
        std::shared_ptr<kv::Banner> smallbannerView;     // absent until first requested
        std::shared_ptr<kv::Banner> largebannerView;     // absent until first requested
        std::shared_ptr<kv::Interstitial> interstitial;  // replaced after each close
    };
    Adverts adverts() const;

    Ads_Manager();
    ~Ads_Manager() override;

    // ---- entry points ----
    void onCreate() override;
    void setUp() override;

    // ---- operations the game calls ----
    void ShowSmallAdmobBanner();
    void ShowInterstitial();
    void Show_Video_Admob();        // the level-end advert; disarms the attempt's adBool
    void Show_Video_Admob_Pause();  // the pause advert

    // ---- operations for scene bindings ----
    void start();  // arms ShowInterstitialloading for one showing
    bool IsInternetConnection();
    void HideSmallAdmobBanner();
    void ShowLargeAdmobBanner();
    void HideLargeAdmobBanner();
    void HideLargeOnRemoveAd();
    void DestroySmallBanner();
    void DestroyLargeBanner();
    void ShowInterstitialloading();
    void InitVideoAds();
    void ShowVideoAd() {}
    bool isRewardedReady();
    void ShowRewardedVideoAd();
    void Show_Video() {}
    // Fails the level when no rewarded video could be shown (a delayed call).
    void showRespawnWarning();

    // ---- network events (the sender is the advert that raised it) ----
    void HandleAdLoaded(kv::Advert& sender);
    void HandleAdLeftApplication(kv::Advert& sender);
    void HandleLargeBannerAdLoaded(kv::Advert& sender);
    void HandleLargeBannerAdLeftApplication(kv::Advert& sender);
    void HandleInterstitialLoaded(kv::Advert& sender);
    void HandleInterstitialClosed(kv::Advert& sender);
    void HandleInterstitialLeftApplication(kv::Advert& sender);

  private:
    using Handler = void (Ads_Manager::*)(kv::Advert&);
    // What the network's handlers hold: the lock and the manager while it exists.
    struct NetworkLink {
        // Recursive: a handler that requests an interstitial calls the network,
        // which may raise the new advert's events before returning.
        std::recursive_mutex mutex;
        Ads_Manager* manager = nullptr;
    };
    // One advert with the subscriptions the manager holds on it.
    template <class Ad>
    struct Subscribed {
        std::shared_ptr<Ad> ad;
        std::vector<kv::AdSubscription> subscriptions;
    };

    bool CheckInitialization();
    void InitializeAds();
    void SetFalse() {}
    kv::AdRequest CreateAdRequest() const { return {}; }
    void RequestBanner();
    void RequestLargeBanner();
    void RequestInterstitial();
    void HandleShowResult(kv::ShowResult result);

    // Subscribes `handler` to `event` of `ad`, through the link.
    kv::AdSubscription subscribe(const std::shared_ptr<kv::Advert>& ad, kv::AdEvent event,
                                 Handler handler);
    template <class Ad>
    static void unsubscribeAll(Subscribed<Ad>& subscribed);
    void showBannerOnceLoaded(Subscribed<kv::Banner>& banner, bool onceLoaded, bool show);
    // A video of the "video" placement when one is ready, else an interstitial.
    void showVideoOrInterstitial();

    // Calls into the level flow (ads_manager_hooks.cpp).
    void disarmLevelEndAdvert();
    void respawnRider();
    void failLevel();

    std::shared_ptr<NetworkLink> link_;
    Subscribed<kv::Banner> smallBanner_;
    Subscribed<kv::Banner> largeBanner_;
    Subscribed<kv::Interstitial> interstitial_;
};
