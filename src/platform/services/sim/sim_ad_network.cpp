/*
 * Keeps a table of numbered advert records behind one mutex and moves them through loading,
 * showing and closing. Banner and interstitial objects hold a number and share the state, so they
 * change their record directly, while delayed work goes to a timed worker. That worker's jobs find
 * the record by number again, because the game may have dropped the advert meanwhile, and then
 * raise events with the mutex released. The overlay's side reads a snapshot of what is on screen
 * and sends taps back by number.
 */
#include "platform/services/sim/sim_ad_network.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>

#include "platform/core/current.h"
#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/services/sim/timed_worker.h"

namespace kv {

namespace {

struct Handler {
    AdEvent event;
    std::function<void()> call;
};

// Everything the network knows of one advert; the advert object is a handle to it.
struct AdvertRecord {
    bool isInterstitial = false;
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::bottom;
    bool loaded = false;
    bool hidden = false;     // banners: hide() until show()
    bool destroyed = false;  // banners: destroy()
    bool shown = false;      // interstitials: show() was called (once only)
    bool showing = false;    // interstitials: on screen until closed
    std::map<AdSubscription, Handler> handlers;

    // A banner needs no show() call: once loaded it is on screen unless hidden or destroyed. An
    // interstitial appears through show() and leaves when `showing` is cleared.
    bool onScreen() const { return isInterstitial ? showing : loaded && !hidden && !destroyed; }
    // Interstitials: loaded and not yet shown, so a show() brings it up.
    bool ready() const { return loaded && !shown; }
};

}  // namespace

struct SimAdNetwork::State {
    explicit State(SimAdvertSettings settings) : settings(std::move(settings)) {}

    // Runs `job` on the network's thread after `seconds`; nothing once the network is gone.
    // Called with `mutex` held.
    void later(double seconds, std::function<void()> job) {
        // The network's destructor takes the worker away under the same mutex, so an advert that
        // outlives the network finds null here and its request is dropped.
        if (worker) worker->after(seconds, std::move(job));
    }

    // Each refusal ends without an event, so a game waiting for `loaded` hears nothing when the
    // network is off or has no fill. The job may capture a bare `this` because the network joins
    // its worker before letting go of the state.
    void load(int advert) {
        std::lock_guard lock(mutex);
        const auto found = adverts.find(advert);
        if (found == adverts.end() || found->second.destroyed) return;
        const std::string& unit = found->second.unitId;
        if (!initialized)
            return log(LogLevel::warn,
                       "adverts: \"{}\" not loaded: the network was never initialised", unit);
        if (!settings.enabled) return log(LogLevel::info, "adverts: off, \"{}\" not loaded", unit);
        if (!settings.fill) return log(LogLevel::info, "adverts: no fill for \"{}\"", unit);
        later(settings.loadSeconds, [this, advert] { finishLoading(advert); });
    }

    void finishLoading(int advert) {
        {
            std::lock_guard lock(mutex);
            const auto found = adverts.find(advert);
            // The record is looked up afresh because the advert may have been dropped or destroyed
            // during the `loadSeconds` wait.
            if (found == adverts.end() || found->second.destroyed) return;
            found->second.loaded = true;
        }
        // Outside the block above because raise() locks the same mutex, which is not recursive.
        raise(advert, AdEvent::loaded);
    }

    // On the network's thread. Each handler is looked up again just before it runs,
    // so one removed by an earlier handler (or another thread) is skipped.
    void raise(int advert, AdEvent event) {
        // Ids are collected instead of iterating over the handlers while calling them, since a
        // handler may subscribe or unsubscribe and so change the map. One subscribed during this
        // event waits for the next event of its kind.
        std::vector<AdSubscription> subscribed;
        {
            std::lock_guard lock(mutex);
            const auto found = adverts.find(advert);
            if (found == adverts.end()) return;
            for (const auto& [id, handler] : found->second.handlers)
                if (handler.event == event) subscribed.push_back(id);
        }
        for (AdSubscription id : subscribed) {
            std::function<void()> call;
            {
                std::lock_guard lock(mutex);
                const auto found = adverts.find(advert);
                // A missing advert ends the whole delivery, whereas a missing handler below skips
                // just that one.
                if (found == adverts.end()) return;
                const auto handler = found->second.handlers.find(id);
                if (handler == found->second.handlers.end()) continue;
                // Copied so that the function stays alive after the lock is released, even if the
                // handler unsubscribes itself while running.
                call = handler->second.call;
            }
            call();
        }
    }

    mutable std::mutex mutex;
    const SimAdvertSettings settings;
    bool initialized = false;
    int lastAdvert = 0;
    AdSubscription lastSubscription = 0;
    std::map<int, AdvertRecord> adverts;
    std::unique_ptr<TimedWorker> worker = std::make_unique<TimedWorker>();
};

namespace {

using State = SimAdNetwork::State;

// What banners and interstitials share: a number in the network and its handlers.
template <class Base>
class SimAdvert : public Base {
  public:
    SimAdvert(std::shared_ptr<State> state, int advert)
        : state_(std::move(state)), advert_(advert) {}
    ~SimAdvert() override {
        // Dropped by the game: off the screen, and its events go nowhere.
        std::lock_guard lock(state_->mutex);
        // Jobs still queued for this number find no record and return. Numbers are not reused, so
        // they cannot reach a later advert by mistake.
        state_->adverts.erase(advert_);
    }

    AdSubscription subscribe(AdEvent event, std::function<void()> handler) override {
        std::lock_guard lock(state_->mutex);
        // One counter serves the whole network, so an id is unique across adverts and not just
        // within one.
        const AdSubscription id = ++state_->lastSubscription;
        state_->adverts.at(advert_).handlers.emplace(id, Handler{event, std::move(handler)});
        return id;
    }
    void unsubscribe(AdSubscription subscription) override {
        std::lock_guard lock(state_->mutex);
        state_->adverts.at(advert_).handlers.erase(subscription);
    }
    void load(const AdRequest&) override { state_->load(advert_); }

  protected:
    // Runs `change` on this advert's record under the network's lock.
    template <class F>
    auto withRecord(F&& change) const {
        // at() finds the record because nothing but this object's destructor erases it. `change`
        // must not call anything that locks the mutex again. Its result is returned by value, so
        // no reference into the record escapes the lock.
        std::lock_guard lock(state_->mutex);
        return change(state_->adverts.at(advert_));
    }

    std::shared_ptr<State> state_;
    const int advert_;
};

class SimBanner final : public SimAdvert<Banner> {
  public:
    using SimAdvert::SimAdvert;
    // Undoes hide() and nothing more: a banner that has not loaded stays off screen until it does,
    // and a destroyed one does not come back.
    void show() override {
        withRecord([](AdvertRecord& r) { r.hidden = false; });
    }
    void hide() override {
        withRecord([](AdvertRecord& r) { r.hidden = true; });
    }
    // The record stays until the handle goes, so later calls on the handle still find it.
    // `destroyed` makes later loads return early and stops a pending one from finishing.
    void destroy() override {
        withRecord([](AdvertRecord& r) {
            r.destroyed = true;
            r.handlers.clear();
        });
    }
};

class SimInterstitial final : public SimAdvert<Interstitial> {
  public:
    using SimAdvert::SimAdvert;
    bool isLoaded() const override {
        return withRecord([](const AdvertRecord& r) { return r.ready(); });
    }
    void show() override {
        withRecord([](AdvertRecord& r) {
            // `shown` is never cleared, so an interstitial object serves for one showing. Loading
            // it again does not make it ready; the game has to create another.
            if (!r.ready()) return;
            r.shown = r.showing = true;
        });
    }
};

}  // namespace

SimAdNetwork::SimAdNetwork(SimAdvertSettings settings)
    : state_(std::make_shared<State>(std::move(settings))) {}

SimAdNetwork::~SimAdNetwork() {
    std::unique_ptr<TimedWorker> worker;
    {
        std::lock_guard lock(state_->mutex);
        // Moving the worker out under the lock makes later() refuse new jobs before the join
        // starts, while the join itself happens with the lock free.
        worker = std::move(state_->worker);
    }
    worker.reset();  // joins: a job running now needs the lock
}

void SimAdNetwork::initialize(const std::string& appId) {
    const SimAdvertSettings& s = settings();
    const char* filling = !s.enabled ? "off" : s.fill ? "filling" : "no fill";
    std::lock_guard lock(state_->mutex);
    state_->initialized = true;
    log(LogLevel::info, "adverts: simulated network initialised for \"{}\" ({}, load {} s)", appId,
        filling, s.loadSeconds);
}

std::shared_ptr<Banner> SimAdNetwork::createBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) {
    AdvertRecord record;
    record.unitId = unitId;
    record.size = size;
    record.position = position;
    std::lock_guard lock(state_->mutex);
    // Numbers start at 1 and rise across banners and interstitials alike. As the map is ordered by
    // number, walking it gives creation order.
    const int advert = ++state_->lastAdvert;
    state_->adverts.emplace(advert, std::move(record));
    return std::make_shared<SimBanner>(state_, advert);
}

std::shared_ptr<Interstitial> SimAdNetwork::createInterstitial(const std::string& unitId) {
    AdvertRecord record;
    record.isInterstitial = true;
    record.unitId = unitId;
    std::lock_guard lock(state_->mutex);
    const int advert = ++state_->lastAdvert;
    state_->adverts.emplace(advert, std::move(record));
    return std::make_shared<SimInterstitial>(state_, advert);
}

const SimAdvertSettings& SimAdNetwork::settings() const {
    return state_->settings;  // never changes: read without the lock
}

bool SimAdNetwork::isInitialized() const {
    std::lock_guard lock(state_->mutex);
    return state_->initialized;
}

bool SimAdNetwork::interstitialReady() const {
    std::lock_guard lock(state_->mutex);
    return std::any_of(state_->adverts.begin(), state_->adverts.end(), [](const auto& entry) {
        return entry.second.isInterstitial && entry.second.ready();
    });
}

AdvertsOnScreen SimAdNetwork::onScreen() const {
    std::lock_guard lock(state_->mutex);
    AdvertsOnScreen seen;
    for (const auto& [advert, record] : state_->adverts) {
        // The result is a copy taken under the lock, so it may be out of date by the time it is
        // drawn. click() and closeInterstitial() therefore check the state again.
        if (!record.onScreen()) continue;
        if (record.isInterstitial)
            seen.interstitial = advert;
        else
            seen.banners.push_back({advert, record.size, record.position});
    }
    return seen;
}

void SimAdNetwork::click(int advert) {
    {
        std::lock_guard lock(state_->mutex);
        const auto found = state_->adverts.find(advert);
        if (found == state_->adverts.end() || !found->second.onScreen()) return;
        const bool interstitial = found->second.isInterstitial;
        // Cleared at once, not when the event is delivered, so a second tap on the same
        // interstitial is ignored. A banner stays on screen and can be tapped again.
        if (interstitial) found->second.showing = false;
        State* state = state_.get();
        // Queued with no delay instead of raised here: raise() needs the mutex held by this block,
        // and handlers belong on the network's thread.
        state->later(0, [state, advert] { state->raise(advert, AdEvent::leftApplication); });
        if (interstitial)
            state->later(0, [state, advert] { state->raise(advert, AdEvent::closed); });
    }
    const std::string& storePage = settings().storePage;
    if (storePage.empty())
        return log(LogLevel::warn, "adverts: no store page configured for a tapped advert");
    // Reached with the mutex released, so opening the page does not hold up other advert calls.
    // The events are queued even when no page is configured.
    device().openAddress(storePage);
}

// A banner's number does nothing here, because banners never set `showing`. `closeDelaySeconds` is
// not checked at this point, so a call closes the interstitial at once.
void SimAdNetwork::closeInterstitial(int advert) {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->adverts.find(advert);
    if (found == state_->adverts.end() || !found->second.showing) return;
    found->second.showing = false;
    State* state = state_.get();
    state->later(0, [state, advert] { state->raise(advert, AdEvent::closed); });
}

}  // namespace kv
