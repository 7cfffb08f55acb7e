// What automation sees of the services and does in the player's or the world's place: the
// adverts on screen and their close and skip buttons, the network coming and going, the
// addresses opened, the events sent. The desktop's simulated services offer these beside the
// interfaces the game itself uses.
#pragma once

#include <string>
#include <vector>

#include "platform/services/advert_kind.h"
#include "platform/services/analytics.h"

namespace kv {

class AutomatedAdverts {
  public:
    virtual ~AutomatedAdverts() = default;
    // What is drawn now (several at once possible, in drawing order).
    virtual std::vector<AdvertKind> onScreen() const = 0;
    // An interstitial is loaded, so the game's next call to show one shows it.
    virtual bool interstitialReady() const = 0;
    // The player's taps on the close and skip buttons. Each returns false, doing nothing, when
    // its button is not there or not active yet.
    virtual bool closeAdvert() = 0;
    virtual bool skipVideo() = 0;
};

class AutomatedDevice {
  public:
    virtual ~AutomatedDevice() = default;
    // Safe from any thread.
    virtual void setOnline(bool online) = 0;
    // Every address and folder the device accepted, in the order they were asked for.
    virtual std::vector<std::string> opened() const = 0;
};

struct SentEvent {
    std::string name;
    EventParameters parameters;
    bool operator==(const SentEvent&) const = default;
};

class AutomatedAnalytics {
  public:
    virtual ~AutomatedAnalytics() = default;
    // Every event sent since the service was made, in order.
    virtual std::vector<SentEvent> eventsThisRun() const = 0;
};

}  // namespace kv
