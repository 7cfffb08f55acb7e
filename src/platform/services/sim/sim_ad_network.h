// The desktop's simulated advert network. Adverts load after `loadSeconds` of
// real time on the network's own thread, which raises their events, as a phone's
// advert SDK does; with `enabled` or `fill` off, or before initialize(), nothing
// ever loads. The overlay (advert_overlay.h) draws what is on screen and passes
// the player's taps back: a tap on an advert leaves the application for
// `storePage`, a tap on an interstitial's close button closes it.
//
// Every operation is safe from any thread. One mutex guards all adverts; event
// handlers run on the network's thread without it held, and a handler removed
// before its turn is not called.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ad_network.h"
#include "platform/services/sim/sim_settings.h"

namespace kv {

// A banner on screen now: loaded, shown and not destroyed.
struct BannerOnScreen {
    int advert = 0;  // the network's number for it
    AdSize size;
    AdPosition position = AdPosition::bottom;
};

struct AdvertsOnScreen {
    std::vector<BannerOnScreen> banners;  // in creation order
    std::optional<int> interstitial;      // the one shown and not yet closed
};

class SimAdNetwork final : public AdNetwork {
  public:
    explicit SimAdNetwork(SimAdvertSettings settings);
    // Stops the network's thread; adverts still held do nothing from then on.
    ~SimAdNetwork() override;
    SimAdNetwork(const SimAdNetwork&) = delete;
    SimAdNetwork& operator=(const SimAdNetwork&) = delete;

    void initialize(const std::string& appId) override;
    std::shared_ptr<Banner> createBanner(const std::string& unitId, AdSize size,
                                         AdPosition position) override;
    std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) override;

    const SimAdvertSettings& settings() const;
    bool isInitialized() const;
    AdvertsOnScreen onScreen() const;
    // An interstitial has loaded and waits to be shown.
    bool interstitialReady() const;

    // The player's taps (the overlay's buttons). A tap on an advert not on screen does nothing.
    // Tapping an advert opens the store page and raises leftApplication; an
    // interstitial left this way closes as the player comes back.
    void click(int advert);
    void closeInterstitial(int advert);

    struct State;  // shared with the adverts, which may outlive the network

  private:
    std::shared_ptr<State> state_;
};

}  // namespace kv
