/*
 * Hands out adverts that accept each call and stay unloaded, so game code can subscribe, load and
 * show without asking whether adverts are on. A video request is answered at once with a failure.
 */
#include "platform/services/off_services.h"

#include "platform/core/log.h"

namespace kv {
namespace {

// An advert that never loads: subscriptions are taken and never called.
template <class Base>
class NeverLoaded : public Base {
  public:
    // The handler is dropped. Numbers count from 1 within one advert, and the atomic counter keeps
    // them distinct when several threads subscribe.
    AdSubscription subscribe(AdEvent, std::function<void()>) override { return ++last_; }
    void unsubscribe(AdSubscription) override {}
    void load(const AdRequest&) override {}

  private:
    std::atomic<AdSubscription> last_ = 0;
};

class NeverLoadedBanner final : public NeverLoaded<Banner> {
  public:
    void show() override {}
    void hide() override {}
    void destroy() override {}
};

class NeverLoadedInterstitial final : public NeverLoaded<Interstitial> {
  public:
    bool isLoaded() const override { return false; }
    void show() override {}
};

}  // namespace

std::shared_ptr<Banner> OffAdNetwork::createBanner(const std::string&, AdSize, AdPosition) {
    return std::make_shared<NeverLoadedBanner>();
}

std::shared_ptr<Interstitial> OffAdNetwork::createInterstitial(const std::string&) {
    return std::make_shared<NeverLoadedInterstitial>();
}

// Answers before returning, on the caller's thread; an empty callback is skipped, since calling
// one would throw.
void OffVideoAds::show(const std::string&, std::function<void(ShowResult)> onResult) {
    if (onResult) onResult(ShowResult::failed);
}

bool OfflineDevice::openAddress(const std::string& address) {
    log(LogLevel::info, "device: offline, \"{}\" not opened", address);
    return false;
}

}  // namespace kv
