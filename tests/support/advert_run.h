// A headless game with the desktop's simulated advert network, video service,
// device and analytics installed, as a desktop run has them, and the helpers the
// advert tests share: waiting for the network's thread and reading what is on
// screen.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ads/ads_manager.h"
#include "platform/core/current.h"
#include "platform/services/sim/desktop_device.h"
#include "platform/services/sim/sim_ad_network.h"
#include "platform/services/sim/sim_analytics.h"
#include "platform/services/sim/sim_video_ads.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"

namespace adverts {

// Adverts and videos that load at once.
inline kv::SimAdvertSettings filling() {
    kv::SimAdvertSettings settings;
    settings.loadSeconds = 0;
    settings.videoSeconds = 1;
    return settings;
}

inline kv::SimAdvertSettings notFilling() {
    kv::SimAdvertSettings settings = filling();
    settings.fill = false;
    return settings;
}

struct RunSettings {
    kv::SimAdvertSettings network = filling();
    kv::SimAdvertSettings videos = filling();
    bool online = true;
};

class AdvertRun {
  public:
    explicit AdvertRun(const RunSettings& settings = {})
        : network(settings.network),
          videos(settings.videos),
          device(deviceSettings(settings.online, data.path())),
          analytics(data.path() / "analytics.db") {
        Ads_Manager::registrations = {"app-test", "banner-test", "interstitial-test", "game-test"};
        kv::setAdNetwork(&network);
        kv::setVideoAds(&videos);
        kv::setDevice(&device);
        kv::setAnalytics(&analytics);
        game = std::make_unique<gameplay::Game>();
    }
    ~AdvertRun() {
        game.reset();  // the manager goes before the services it used
        kv::setAdNetwork(nullptr);
        kv::setVideoAds(nullptr);
        kv::setDevice(nullptr);
        kv::setAnalytics(nullptr);
        Ads_Manager::registrations = {};
    }
    AdvertRun(const AdvertRun&) = delete;
    AdvertRun& operator=(const AdvertRun&) = delete;

    // Loads a real scene and runs its first frame (the set-ups).
    void start(const std::string& scene) {
        game->store().setInt("LevelNumber", 1);
        game->loadScene(scene);
        game->frames(1);
        videos.update(0);  // the video clock catches up with the placements loaded at once
    }

    Ads_Manager& ads() { return *Ads_Manager::Instance; }

    // Waits for the network's thread, a bounded number of times; the result says
    // whether `done` came true.
    template <class Condition>
    static bool eventually(Condition done) {
        for (int i = 0; i < 5000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    }

    bool smallBannerOnScreen() const { return bannerOnScreen(kv::AdSize::standardBanner()); }
    bool largeBannerOnScreen() const { return bannerOnScreen(kv::AdSize::mediumRectangle()); }
    bool interstitialOnScreen() const { return network.onScreen().interstitial.has_value(); }
    bool interstitialLoaded() {
        const auto interstitial = ads().adverts().interstitial;
        return interstitial && interstitial->isLoaded();
    }
    // Closes the interstitial on screen as the player would.
    void closeInterstitial() { network.closeInterstitial(*network.onScreen().interstitial); }
    std::string videoPlaying() const {
        const auto playing = videos.playing();
        return playing ? playing->placement : "";
    }

    kv::test::temp::TempFolder data;
    kv::SimAdNetwork network;
    kv::SimVideoAds videos;
    kv::DesktopDevice device;
    kv::SimAnalytics analytics;
    std::unique_ptr<gameplay::Game> game;

  private:
    static kv::SimDeviceSettings deviceSettings(bool online, const std::filesystem::path& folder) {
        kv::SimDeviceSettings settings;
        settings.online = online;
        settings.startOpener = false;
        settings.dataFolder = folder;
        return settings;
    }
    bool bannerOnScreen(kv::AdSize size) const {
        for (const kv::BannerOnScreen& banner : network.onScreen().banners)
            if (banner.size == size) return true;
        return false;
    }
};

}  // namespace adverts
