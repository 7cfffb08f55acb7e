/*
 * Shows the game's banners, interstitials and videos, and turns the outcome of a rewarded video
 * into a respawn or a failed level. onCreate() settles which copy is the one manager, then setUp()
 * initialises the advert network when online and requests two banners and an interstitial. The
 * banner and interstitial show operations check the connection, then the CheckInitialization()
 * gate, then whether the advert has loaded. Network events come back through the wrapper made in
 * subscribe(), under the mutex of a link object shared with the manager, which also guards the
 * advert fields.
 */
#include "ads/ads_manager.h"

#include "hud/gui_controller.h"
#include "hud/lives_display.h"
#include "platform/core/current.h"
#include "platform/core/log.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"
#include "platform/services/device.h"
#include "platform/store/store.h"
#include "platform/window/screen.h"
#include "state/saved_keys.h"

// Fallback ids, shared by the whole class: onCreate() copies one in only where the object's own
// field is empty.
Ads_Manager::Registrations Ads_Manager::registrations;
kv::Ref<Ads_Manager> Ads_Manager::Instance;

// Names the fields and operations for lookup by string. ShowRewardedVideoAd() passes
// "showRespawnWarning" to invoke() as text, so a renamed operation must be changed there too; the
// compiler will not catch a mismatch.
KV_TYPE(Ads_Manager) {
    const std::vector<std::string> positions = {"top",        "bottom",      "topLeft", "topRight",
                                                "bottomLeft", "bottomRight", "center"};
    t.staticField("Instance", &Ads_Manager::Instance);
    t.field("appID", &Ads_Manager::appID);
    t.field("bannerID", &Ads_Manager::bannerID);
    t.field("interstitialID", &Ads_Manager::interstitialID);
    t.field("bannerSmallPosition", &Ads_Manager::bannerSmallPosition, positions);
    t.field("bannerLargePosition", &Ads_Manager::bannerLargePosition, positions);
    t.field("videoAdID", &Ads_Manager::videoAdID);
    t.field("enableTestMode", &Ads_Manager::enableTestMode);
    t.field("isInternet", &Ads_Manager::isInternet);
    t.field("isAdInitialized", &Ads_Manager::isAdInitialized);
    t.field("adbool", &Ads_Manager::adbool);

    t.op("ShowSmallAdmobBanner", &Ads_Manager::ShowSmallAdmobBanner);
    t.op("ShowInterstitial", &Ads_Manager::ShowInterstitial);
    t.op("Show_Video_Admob", &Ads_Manager::Show_Video_Admob);
    t.op("Show_Video_Admob_Pause", &Ads_Manager::Show_Video_Admob_Pause);
    t.op("start", &Ads_Manager::start);
    t.op("HideSmallAdmobBanner", &Ads_Manager::HideSmallAdmobBanner);
    t.op("ShowLargeAdmobBanner", &Ads_Manager::ShowLargeAdmobBanner);
    t.op("HideLargeAdmobBanner", &Ads_Manager::HideLargeAdmobBanner);
    t.op("HideLargeOnRemoveAd", &Ads_Manager::HideLargeOnRemoveAd);
    t.op("DestroySmallBanner", &Ads_Manager::DestroySmallBanner);
    t.op("DestroyLargeBanner", &Ads_Manager::DestroyLargeBanner);
    t.op("ShowInterstitialloading", &Ads_Manager::ShowInterstitialloading);
    t.op("InitVideoAds", &Ads_Manager::InitVideoAds);
    t.op("ShowVideoAd", &Ads_Manager::ShowVideoAd);
    t.op("ShowRewardedVideoAd", &Ads_Manager::ShowRewardedVideoAd);
    t.op("Show_Video", &Ads_Manager::Show_Video);
    t.op("showRespawnWarning", &Ads_Manager::showRespawnWarning);
}

// Every event handler holds its own share of the link, so the mutex and the manager pointer
// outlive this object. A late event can then still lock it and find the pointer null.
Ads_Manager::Ads_Manager() : link_(std::make_shared<NetworkLink>()) {
    link_->manager = this;
}

// Waits for a handler running on the network's thread, and stops any later one.
Ads_Manager::~Ads_Manager() {
    std::lock_guard lock(link_->mutex);
    link_->manager = nullptr;
}

// Taken under the lock, so the three come from one moment even if an event is replacing the
// interstitial. Each is null until its first request.
Ads_Manager::Adverts Ads_Manager::adverts() const {
    std::lock_guard lock(link_->mutex);
    return {smallBanner_.ad, largeBanner_.ad, interstitial_.ad};
}

// ---- start-up --------------------------------------------------------------------------

void Ads_Manager::onCreate() {
    if (kv::hasScreen()) kv::screen().setNeverSleep(true);
    // A second manager, such as one brought by loading another scene, removes itself and leaves
    // the first in place. It returns before taking Instance or filling its ids.
    if (Instance && Instance.get() != this) {
        kv::world().destroy(&gameObject());
        return;
    }
    Instance = this;
    kv::world().keepAcrossLoads(&gameObject());
    // An id already set on the object wins: with appID empty and bannerID set, appID takes the
    // registered value and bannerID stays as it is.
    for (auto [field, registered] : {std::pair{&appID, &registrations.appID},
                                     {&bannerID, &registrations.bannerID},
                                     {&interstitialID, &registrations.interstitialID},
                                     {&videoAdID, &registrations.videoAdID}})
        if (field->empty()) *field = *registered;
}

void Ads_Manager::setUp() {
    if (Instance.get() != this) return;  // a later copy, removed at the end of this frame
    // Cleared before any request goes out, because a loaded event may come as soon as load() is
    // called and must not be wiped afterwards.
    SmallBannerOnceLoaded = false;
    LargeBannerOnceLoaded = false;
    // Offline, nothing is requested now; the first show operation made with a connection does it
    // through CheckInitialization().
    if (IsInternetConnection())
        InitializeAds();
    else
        isAdInitialized = false;
    // Nothing else starts the video service, so the manager does it with the network.
    InitVideoAds();
}

bool Ads_Manager::IsInternetConnection() {
    isInternet = kv::device().isOnline();
    return isInternet;
}

// The flag means that the adverts have been requested, not that any has loaded. The network gets
// its app id before the requests create adverts on it.
void Ads_Manager::InitializeAds() {
    isAdInitialized = true;
    kv::adNetwork().initialize(appID);
    RequestBanner();
    RequestLargeBanner();
    RequestInterstitial();
}

// The gate: until the network is initialised, a show operation initialises it and
// shows nothing; the advert can be shown by a later call.
bool Ads_Manager::CheckInitialization() {
    // Read before InitializeAds() sets the field to true. Returning the field itself would open
    // the gate on the very first call, when the adverts have only just been requested.
    const bool initialized = isAdInitialized;
    if (!initialized) InitializeAds();
    return initialized;
}

// A device without the video service needs no game id for it.
void Ads_Manager::InitVideoAds() {
    kv::VideoAds& videos = kv::videoAds();
    if (!videos.isSupported()) return;
    if (videoAdID.empty()) {
        kv::log(kv::LogLevel::error,
                "Ads_Manager: the video service's game id is missing (videoAdID is empty); "
                "no video will become ready");
        return;
    }
    if (videos.isInitialized()) {
        kv::log(kv::LogLevel::info, "Ads_Manager: the video service is already initialised");
        return;
    }
    videos.initialize(videoAdID, enableTestMode);
}

// ---- requests --------------------------------------------------------------------------

kv::AdSubscription Ads_Manager::subscribe(const std::shared_ptr<kv::Advert>& ad, kv::AdEvent event,
                                          Handler handler) {
    // The handler is given to the advert itself, so it holds the advert weakly; a strong pointer
    // would let the advert keep itself alive.
    return ad->subscribe(event, [link = link_, sender = std::weak_ptr<kv::Advert>(ad), handler] {
        std::lock_guard lock(link->mutex);
        // Holds the advert for the length of the call: HandleInterstitialClosed() replaces
        // interstitial_.ad, which may be the last other owner of the sender.
        const std::shared_ptr<kv::Advert> advert = sender.lock();
        if (link->manager && advert) (link->manager->*handler)(*advert);
    });
}

// Called from the event handlers, so the lock is already held. The advert stays in its field and
// can still be shown or hidden; only its events stop reaching the manager.
template <class Ad>
void Ads_Manager::unsubscribeAll(Subscribed<Ad>& subscribed) {
    for (const kv::AdSubscription subscription : subscribed.subscriptions)
        subscribed.ad->unsubscribe(subscription);
    subscribed.subscriptions.clear();
}

void Ads_Manager::RequestBanner() {
    std::lock_guard lock(link_->mutex);
    // One banner for the manager's life: a repeated InitializeAds() keeps the existing one.
    if (smallBanner_.ad) return;
    smallBanner_.ad =
        kv::adNetwork().createBanner(bannerID, kv::AdSize::standardBanner(), bannerSmallPosition);
    // Subscribed before load(), so the loaded event cannot be missed. A handler on another thread
    // waits for the lock until the subscriptions are stored.
    smallBanner_.subscriptions = {
        subscribe(smallBanner_.ad, kv::AdEvent::loaded, &Ads_Manager::HandleAdLoaded),
        subscribe(smallBanner_.ad, kv::AdEvent::leftApplication,
                  &Ads_Manager::HandleAdLeftApplication)};
    smallBanner_.ad->load(CreateAdRequest());
}

// The large banner loads hidden: it is on screen only after ShowLargeAdmobBanner().
void Ads_Manager::RequestLargeBanner() {
    std::lock_guard lock(link_->mutex);
    if (largeBanner_.ad) return;
    largeBanner_.ad =
        kv::adNetwork().createBanner(bannerID, kv::AdSize::mediumRectangle(), bannerLargePosition);
    largeBanner_.subscriptions = {
        subscribe(largeBanner_.ad, kv::AdEvent::loaded, &Ads_Manager::HandleLargeBannerAdLoaded),
        subscribe(largeBanner_.ad, kv::AdEvent::leftApplication,
                  &Ads_Manager::HandleLargeBannerAdLeftApplication)};
    largeBanner_.ad->load(CreateAdRequest());
    largeBanner_.ad->hide();
}

void Ads_Manager::RequestInterstitial() {
    // When an interstitial closes, this runs inside a handler that already holds the lock on the
    // same thread, so the mutex must allow being locked again by its owner.
    std::lock_guard lock(link_->mutex);
    interstitial_.ad = kv::adNetwork().createInterstitial(interstitialID);
    interstitial_.subscriptions = {
        subscribe(interstitial_.ad, kv::AdEvent::loaded, &Ads_Manager::HandleInterstitialLoaded),
        subscribe(interstitial_.ad, kv::AdEvent::closed, &Ads_Manager::HandleInterstitialClosed),
        subscribe(interstitial_.ad, kv::AdEvent::leftApplication,
                  &Ads_Manager::HandleInterstitialLeftApplication)};
    interstitial_.ad->load(CreateAdRequest());
}

// ---- network events (under the network lock, maybe on the network's thread) -----------

void Ads_Manager::HandleAdLoaded(kv::Advert&) {
    SmallBannerOnceLoaded = true;
}

void Ads_Manager::HandleAdLeftApplication(kv::Advert&) {
    unsubscribeAll(smallBanner_);
}

void Ads_Manager::HandleLargeBannerAdLoaded(kv::Advert&) {
    LargeBannerOnceLoaded = true;
}

void Ads_Manager::HandleLargeBannerAdLeftApplication(kv::Advert&) {
    unsubscribeAll(largeBanner_);
}

// Nothing to record: the show operations ask the interstitial itself with isLoaded().
void Ads_Manager::HandleInterstitialLoaded(kv::Advert&) {}

// One interstitial is always loading or ready after the first.
void Ads_Manager::HandleInterstitialClosed(kv::Advert&) {
    RequestInterstitial();
}

// The player left through the advert: its close no longer brings a fresh one.
void Ads_Manager::HandleInterstitialLeftApplication(kv::Advert&) {
    unsubscribeAll(interstitial_);
}

// ---- banners ---------------------------------------------------------------------------

void Ads_Manager::ShowSmallAdmobBanner() {
    // The connection comes first, so an offline call never starts the network. After an offline
    // start, the first online call only requests the adverts, and later calls show nothing until
    // the loaded event has set the flag. That flag also implies that smallBanner_.ad exists.
    if (!IsInternetConnection() || !CheckInitialization() || !SmallBannerOnceLoaded) return;
    std::lock_guard lock(link_->mutex);
    smallBanner_.ad->show();
}

void Ads_Manager::HideSmallAdmobBanner() {
    // The flag comes first here, so hiding a banner that never loaded does not initialise the
    // network. No connection is needed to hide one.
    if (!SmallBannerOnceLoaded || !CheckInitialization()) return;
    std::lock_guard lock(link_->mutex);
    smallBanner_.ad->hide();
}

void Ads_Manager::ShowLargeAdmobBanner() {
    if (!IsInternetConnection() || !CheckInitialization() || !LargeBannerOnceLoaded) return;
    std::lock_guard lock(link_->mutex);
    largeBanner_.ad->show();
}

void Ads_Manager::HideLargeAdmobBanner() {
    if (!LargeBannerOnceLoaded || !CheckInitialization()) return;
    std::lock_guard lock(link_->mutex);
    largeBanner_.ad->hide();
}

void Ads_Manager::HideLargeOnRemoveAd() {
    HideLargeAdmobBanner();
}

// The destroyed banner stays in its field, so it is never requested again.
void Ads_Manager::DestroySmallBanner() {
    std::lock_guard lock(link_->mutex);
    // Null when no request has been made yet, for example after an offline start.
    if (smallBanner_.ad) smallBanner_.ad->destroy();
}

void Ads_Manager::DestroyLargeBanner() {
    std::lock_guard lock(link_->mutex);
    if (largeBanner_.ad) largeBanner_.ad->destroy();
}

// ---- interstitials and videos ----------------------------------------------------------

void Ads_Manager::ShowInterstitial() {
    if (!IsInternetConnection() || !CheckInitialization()) return;
    std::lock_guard lock(link_->mutex);
    // If it is still loading, the call is dropped, not queued.
    if (interstitial_.ad->isLoaded()) interstitial_.ad->show();
}

void Ads_Manager::start() {
    adbool = true;
}

void Ads_Manager::ShowInterstitialloading() {
    // start() arms this operation and a shown advert disarms it. After one start(), a call while
    // the advert is loading leaves adbool true, the next call with it loaded shows it, and a third
    // does nothing until start() runs again.
    if (!adbool || !IsInternetConnection() || !CheckInitialization()) return;
    std::lock_guard lock(link_->mutex);
    if (!interstitial_.ad->isLoaded()) return;
    interstitial_.ad->show();
    adbool = false;
}

void Ads_Manager::showVideoOrInterstitial() {
    // The video service is tried first; the interstitial is the fallback and passes through its
    // own checks again.
    if (kv::videoAds().isReady(videoPlacement))
        kv::videoAds().show(videoPlacement);
    else
        ShowInterstitial();
}

void Ads_Manager::Show_Video_Admob() {
    // The advert network's gate applies to videos too: the call that initialises it returns here,
    // with no video shown and the level-end advert still armed.
    if (!IsInternetConnection() || !CheckInitialization()) return;
    showVideoOrInterstitial();
    disarmLevelEndAdvert();  // the attempt asks for no second level-end advert
}

void Ads_Manager::Show_Video_Admob_Pause() {
    if (!IsInternetConnection() || !CheckInitialization()) return;
    showVideoOrInterstitial();
}

// ---- the rewarded video ----------------------------------------------------------------

bool Ads_Manager::isRewardedReady() {
    // Can be false with a video ready, since the call that initialises the advert network reports
    // false.
    if (!IsInternetConnection() || !CheckInitialization()) return false;
    return kv::videoAds().isReady(rewardedPlacement);
}

void Ads_Manager::ShowRewardedVideoAd() {
    if (kv::videoAds().isReady(rewardedPlacement)) {
        kv::videoAds().show(rewardedPlacement,
                            [self = kv::Ref<Ads_Manager>(this)](kv::ShowResult r) {
                                // The video ends later, and the manager may be gone by then; the
                                // reference is tested before use.
                                if (self) self->HandleShowResult(r);
                            });
        return;
    }
    GUIController::instance->VideoNotAvailable->setActive(true);
    // Leaves the notice up for a short delay before the level is failed.
    invoke("showRespawnWarning", 0.3f);
}

// A skipped video still grants the continue; only a finished one shows the extra life.
void Ads_Manager::HandleShowResult(kv::ShowResult result) {
    // A failed video grants nothing and does not fail the level either.
    if (result == kv::ShowResult::failed) return;
    respawnRider();
    if (result == kv::ShowResult::finished)
        korvane::hud::showContinueGranted(*GUIController::instance);
}

// The way out when no rewarded video was ready: the level fails instead of continuing, the stored
// crash mark is removed and the offer panel closes. The VideoNotAvailable notice is not hidden
// here.
void Ads_Manager::showRespawnWarning() {
    failLevel();
    kv::store().deleteKey(korvane::keys::crashed);
    GUIController::instance->RewardVideoPanel->setActive(false);
}
