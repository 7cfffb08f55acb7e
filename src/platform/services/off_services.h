// The services of a build or run with adverts and analytics off, and of a run no
// device was installed in: no advert ever loads, no video is ever ready, events
// go nowhere, the device is offline and opens nothing. They are current until
// the app installs others (platform/core/current.h).
#pragma once

#include <atomic>

#include "platform/services/ad_network.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/services/share.h"
#include "platform/services/video_ads.h"

namespace kv {

class OffAdNetwork final : public AdNetwork {
  public:
    void initialize(const std::string&) override {}
    std::shared_ptr<Banner> createBanner(const std::string& unitId, AdSize size,
                                         AdPosition position) override;
    std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) override;
};

class OffVideoAds final : public VideoAds {
  public:
    bool isSupported() const override { return false; }
    bool isInitialized() const override { return false; }
    void initialize(const std::string&, bool) override {}
    bool isReady(const std::string&) const override { return false; }
    void show(const std::string& placement, std::function<void(ShowResult)> onResult) override;
};

class OffAnalytics final : public Analytics {
  public:
    void customEvent(const std::string&, const EventParameters&) override {}
    void levelStart(int) override {}
    void levelComplete(int) override {}
    void levelFail(int) override {}
};

class OfflineDevice final : public Device {
  public:
    bool isOnline() const override { return false; }
    bool openAddress(const std::string& address) override;
    void openFolder(const std::filesystem::path&) override {}
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    std::filesystem::path dataFolder() const override { return {}; }

  private:
    std::atomic<bool> quit_ = false;
};

class NoShare final : public Share {
  public:
    void share(const std::filesystem::path&, const std::string&, const std::string&) override {}
};

}  // namespace kv
