// The banner and interstitial advert network, as a phone's advert SDK offers it.
//
// Adverts are made by the network and shared with whoever holds them. Loading
// happens in the network's own time: its loaded, closed and left-application
// events may be raised on a thread of the network's own, so a handler only sets
// flags, unsubscribes, or makes and loads a new advert (every operation here is
// safe to call from any thread). A network raises no event while it holds a lock
// of its own, since a handler may call back into it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kv {

// The network's screen anchors.
enum class AdPosition { top, bottom, topLeft, topRight, bottomLeft, bottomRight, center };

// A banner's size in the network's density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;
    static constexpr AdSize standardBanner() { return {320, 50}; }
    static constexpr AdSize mediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdEvent { loaded, closed, leftApplication };

// What a load asks for; the game asks for no targeting.
struct AdRequest {};

using AdSubscription = uint64_t;

class Advert {
  public:
    virtual ~Advert() = default;
    // The handler runs on the network's thread or the frame thread, once per event.
    virtual AdSubscription subscribe(AdEvent event, std::function<void()> handler) = 0;
    // Unknown or already removed subscriptions are ignored.
    virtual void unsubscribe(AdSubscription subscription) = 0;
    virtual void load(const AdRequest& request) = 0;
};

// A banner is on screen from the moment it has loaded until it is hidden.
class Banner : public Advert {
  public:
    virtual void show() = 0;
    virtual void hide() = 0;
    // The banner leaves the screen for good; later calls do nothing.
    virtual void destroy() = 0;
};

class Interstitial : public Advert {
  public:
    virtual bool isLoaded() const = 0;
    // Covers the screen until the player closes it (then `closed` is raised).
    // Does nothing unless loaded; an interstitial is shown once.
    virtual void show() = 0;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<Banner> createBanner(const std::string& unitId, AdSize size,
                                                 AdPosition position) = 0;
    virtual std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) = 0;
};

}  // namespace kv
