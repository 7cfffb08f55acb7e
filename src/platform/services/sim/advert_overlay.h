// Draws the simulated adverts over the game, as house adverts of the game's own
// look, clearly labelled "Advert": the banners at their anchors and sizes
// (reference pixels of the 1280 x 720 canvas), the interstitial as a full-screen
// cover whose close button works after `closeDelaySeconds`, and the playing
// video with its progress bar and, on "video", a skip button. Escape and Return (a
// gamepad's B) close the interstitial and skip the video as a tap on their buttons does,
// once the button works.
//
// The adverts are the engine's own widgets under one canvas drawn above every
// other (kept across scene loads), so the UI renderer draws them and the UI
// system delivers their taps. Add the overlay to the engine after the UI system:
// it follows the network and the video service in its frame turn, after this
// frame's taps, and again after the game's ticks. While the interstitial or the
// video is up it holds the game. Its timing is real time, as scaled time stands
// still behind it.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/scene/object.h"
#include "platform/services/automation.h"

namespace kv {

class GameObject;
class SimAdNetwork;
class SimVideoAds;
struct AdvertsOnScreen;
namespace ui {
class Button;
class Image;
class TextLabel;
}  // namespace ui

class AdvertOverlay final : public EngineSystem, public AutomatedAdverts {
  public:
    // Both services outlive the overlay.
    AdvertOverlay(SimAdNetwork& network, SimVideoAds& videos);

    void frameStart() override;
    void render() override;
    bool holdsGame() const override;

    // For automation and tests: what is drawn now (several at once possible, in
    // drawing order), and the player's taps on the close and skip buttons. Each
    // returns false, doing nothing, when its button is not there or not active yet.
    std::vector<AdvertKind> onScreen() const override;
    // An interstitial is loaded, so the game's next call to show one shows it. The adverts load
    // on the network's own thread, in real time.
    bool interstitialReady() const override;
    bool closeAdvert() override;
    bool skipVideo() override;
    // A tap on an advert's body (the network's number for it).
    void clickAdvert(int advert);

  private:
    struct BannerWidget {
        Ref<GameObject> object;
        AdvertKind kind;
    };

    static constexpr std::array<const char*, 2> closingKeys{"Escape", "Return"};

    void follow();  // the widgets follow the services
    void closeByKeys();
    void build();
    void buildInterstitial(GameObject& root);
    void buildVideo(GameObject& root);
    void followBanners(const AdvertsOnScreen& seen);
    void followInterstitial(const AdvertsOnScreen& seen);
    void followVideo();

    SimAdNetwork& network_;
    SimVideoAds& videos_;
    Ref<GameObject> root_;
    Ref<GameObject> bannerGroup_;          // drawn below the full-screen adverts
    std::map<int, BannerWidget> banners_;  // by the network's number
    Ref<GameObject> interstitial_;
    Ref<ui::Button> interstitialBody_;
    Ref<ui::Button> closeButton_;
    Ref<ui::TextLabel> closeCountdown_;
    std::optional<int> interstitialShown_;
    double interstitialSince_ = 0;  // unscaled time it came up
    Ref<GameObject> video_;
    Ref<ui::Image> videoProgress_;
    Ref<GameObject> skipButton_;
};

}  // namespace kv
