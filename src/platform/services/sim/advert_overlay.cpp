/*
 * Draws the simulated adverts as ordinary UI objects and turns taps on them into calls on the
 * simulated network and video service. Those services hold what is showing; follow() reads it and
 * brings the widgets into line, building them on first use or again once their root is gone. It
 * runs at frame start, at render and after each accepted action, so the widgets need no events
 * from the services. Taps travel from a button through the AdvertControls component on the root to
 * the overlay, whose close and skip operations also serve the keys.
 */
#include "platform/services/sim/advert_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/services/sim/sim_ad_network.h"
#include "platform/services/sim/sim_video_ads.h"
#include "platform/ui/widgets.h"

namespace kv {
namespace {

// Above every canvas of the game's own scenes.
constexpr int advertsSortOrder = 1000;

// The game's own look: its dark blue panels, green and yellow accents.
constexpr Color panelBlue{0.09f, 0.13f, 0.24f, 0.97f};
constexpr Color coverDark{0.03f, 0.04f, 0.08f, 0.97f};
constexpr Color accentGreen{0.18f, 0.72f, 0.32f, 1};
constexpr Color tagYellow{0.98f, 0.78f, 0.2f, 1};
constexpr Color inkDark{0.06f, 0.07f, 0.1f, 1};
constexpr Color white{1, 1, 1, 1};
constexpr Color barGrey{0.25f, 0.28f, 0.35f, 1};
const FontAsset boldFont{"fonts/DejaVuSans-Bold.ttf"};

// The target of the adverts' buttons: passes the player's taps to the overlay.
class AdvertControls : public Component {
  public:
    // Set by build() as soon as the component is added; until then a tap does nothing.
    AdvertOverlay* overlay = nullptr;
    void ClickAdvert(int advert) {
        if (overlay) overlay->clickAdvert(advert);
    }
    void CloseAdvert() {
        if (overlay) overlay->closeAdvert();
    }
    void SkipVideo() {
        if (overlay) overlay->skipVideo();
    }
};

}  // namespace

// Buttons name their operation by string, so these names must match the ones given to pressable().
KV_TYPE(AdvertControls) {
    t.op("ClickAdvert", &AdvertControls::ClickAdvert);
    t.op("CloseAdvert", &AdvertControls::CloseAdvert);
    t.op("SkipVideo", &AdvertControls::SkipVideo);
}

namespace {

// Anchors are fractions of the parent, with y counted from the top. Where the two anchors differ,
// size is added to the span between them, so it may be zero or negative.
struct Place {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{100, 100};
};

Place stretched() {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

Place centred(Vec2 size, Vec2 offset = {0, 0}) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size};
}

// Pinned by its own corner (or edge centre) to the same point of its parent.
Place pinned(Vec2 point, Vec2 size, Vec2 offset = {0, 0}) {
    // Offsets count from that shared point, so moving inward from the right or bottom edge takes a
    // negative value: {1, 0} with {-24, 24} lies 24 left of and 24 below the top-right corner.
    return {point, point, point, offset, size};
}

Vec2 anchorPoint(AdPosition position) {
    switch (position) {
        case AdPosition::top:
            return {0.5f, 0};
        case AdPosition::bottom:
            return {0.5f, 1};
        case AdPosition::topLeft:
            return {0, 0};
        case AdPosition::topRight:
            return {1, 0};
        case AdPosition::bottomLeft:
            return {0, 1};
        case AdPosition::bottomRight:
            return {1, 1};
        case AdPosition::center:
            return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enumerators; it is treated as bottom centre.
    return {0.5f, 1};
}

// The world owns the new object, so the returned reference is good only until the object is
// destroyed.
GameObject& widget(GameObject& parent, const std::string& name, const Place& place) {
    GameObject* object = parent.world().createObject(name, &parent);
    auto* rect = object->addComponent<ui::RectTransform>();
    rect->anchorMin = place.anchorMin;
    rect->anchorMax = place.anchorMax;
    rect->pivot = place.pivot;
    rect->offset = place.offset;
    rect->size = place.size;
    return *object;
}

ui::Image& paint(GameObject& object, Color color, bool blocksPointers = false) {
    auto* image = object.addComponent<ui::Image>();
    image->color = color;
    image->blocksPointers = blocksPointers;
    return *image;
}

ui::TextLabel& write(GameObject& object, std::string text, int size, Color color,
                     bool bold = false) {
    auto* label = object.addComponent<ui::TextLabel>();
    label->text = std::move(text);
    label->fontSize = size;
    label->color = color;
    if (bold) label->font = boldFont;
    return *label;
}

GameObject& text(GameObject& parent, const std::string& name, const Place& place, std::string words,
                 int size, Color color, bool bold = false) {
    GameObject& object = widget(parent, name, place);
    write(object, std::move(words), size, color, bold);
    return object;
}

// The click is bound by names, not by a function pointer: the controls object must carry an
// AdvertControls, and the argument must suit the operation. Close and skip take none and leave it
// empty.
ui::Button& pressable(GameObject& object, GameObject& controls, const char* operation,
                      OpArg argument = {}) {
    auto* button = object.addComponent<ui::Button>();
    button->onClick = {&controls, "AdvertControls", operation, std::move(argument)};
    return *button;
}

// The yellow "Advert" tag every advert carries in its top-left corner.
void tag(GameObject& advert, Vec2 size, int fontSize) {
    GameObject& label = widget(advert, "Tag", pinned({0, 0}, size, {8, 8}));
    paint(label, tagYellow);
    write(label, "Advert", fontSize, inkDark, true);
}

// The network's size is used directly as canvas units. Any size other than the medium rectangle
// gets the one-line layout.
GameObject& buildBanner(GameObject& group, GameObject& controls, const BannerOnScreen& banner) {
    const Vec2 size{float(banner.size.width), float(banner.size.height)};
    GameObject& advert = widget(group, "Banner " + std::to_string(banner.advert),
                                pinned(anchorPoint(banner.position), size));
    paint(advert, panelBlue);
    // The advert's number travels with the click, which lets one controls object serve several
    // banners.
    pressable(advert, controls, "ClickAdvert", banner.advert);
    if (banner.size == AdSize::mediumRectangle()) {
        tag(advert, {76, 26}, 16);
        text(advert, "Title", centred({280, 60}, {0, -30}), "KORVANE", 44, white, true);
        text(advert, "Line", centred({280, 30}, {0, 20}), "Simulated advert", 20, white);
        text(advert, "Call", centred({280, 30}, {0, 60}), "Tap to visit the store", 18, accentGreen,
             true);
        paint(widget(advert, "Accent", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 8}}), accentGreen);
    } else {
        tag(advert, {64, 22}, 14);
        // Leaves room for the tag. In a 320 wide banner the line is 320 - 84 = 236 wide and
        // centred at 160 + 38 = 198, so it runs from 80 to 316, while the tag ends at 8 + 64 = 72.
        text(advert, "Line", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {38, 0}, {-84, 0}},
             "Korvane: simulated advert", 16, white, true);
    }
    return advert;
}

}  // namespace

AdvertOverlay::AdvertOverlay(SimAdNetwork& network, SimVideoAds& videos)
    : network_(network), videos_(videos) {}

// The order matters: the video advances first so that follow() shows this frame's state, and the
// keys come last because closing depends on the button state follow() has just set. Unscaled time
// keeps a video running while the game's own time is stopped.
void AdvertOverlay::frameStart() {
    videos_.update(time().unscaledDelta);
    follow();
    closeByKeys();
}

// A fresh press after the advert came up: the key that paused the game, lifting as the pause
// advert comes, closes nothing.
void AdvertOverlay::closeByKeys() {
    const bool pressed = std::any_of(closingKeys.begin(), closingKeys.end(),
                                     [](const char* key) { return input().keyDown(key); });
    // One press does one thing: the skip is tried only when no interstitial was closed.
    if (pressed && !closeAdvert()) skipVideo();
}

void AdvertOverlay::render() {
    follow();  // what the game's ticks asked for is up before the next frame's taps
}

// Asks the services rather than the widgets, so it holds from the moment an advert starts, even
// before follow() has drawn it. Banners do not hold the game.
bool AdvertOverlay::holdsGame() const {
    return network_.onScreen().interstitial.has_value() || videos_.playing().has_value();
}

// Reads the widgets, not the services, so an advert counts only once follow() has put it up.
std::vector<AdvertKind> AdvertOverlay::onScreen() const {
    std::vector<AdvertKind> kinds;
    for (const auto& [advert, banner] : banners_)
        if (banner.object && banner.object->activeSelf()) kinds.push_back(banner.kind);
    if (interstitial_ && interstitial_->activeSelf()) kinds.push_back(AdvertKind::interstitial);
    if (video_ && video_->activeSelf()) kinds.push_back(AdvertKind::video);
    return kinds;
}

bool AdvertOverlay::interstitialReady() const {
    return network_.interstitialReady();
}

bool AdvertOverlay::closeAdvert() {
    // The shown advert is checked as well as the button, since the button keeps its last
    // interactable value after an interstitial goes. During the countdown the close is refused,
    // whoever asks.
    if (!interstitialShown_ || !closeButton_ || !closeButton_->interactable) return false;
    network_.closeInterstitial(*interstitialShown_);
    // Takes the cover down before returning, so an onScreen() call straight after no longer lists
    // it.
    follow();
    return true;
}

bool AdvertOverlay::skipVideo() {
    // The video service decides whether a skip is allowed; the visibility of the button is not
    // consulted.
    if (!videos_.skip()) return false;
    follow();
    return true;
}

void AdvertOverlay::clickAdvert(int advert) {
    network_.click(advert);
    follow();
}

void AdvertOverlay::follow() {
    // Without a world there is nowhere to put widgets; the first follow() with one catches up with
    // whatever is showing by then.
    if (!hasWorld()) return;
    if (!root_) build();
    // One snapshot serves banners and interstitial, so both are drawn from the same moment.
    const AdvertsOnScreen seen = network_.onScreen();
    followBanners(seen);
    followInterstitial(seen);
    followVideo();
}

// The parts are made in drawing order: banners lowest, then the interstitial, then the video.
void AdvertOverlay::build() {
    World& w = world();
    GameObject* root = w.createObject("Adverts (simulated)");
    root->addComponent<ui::Canvas>()->sortOrder = advertsSortOrder;
    root->addComponent<AdvertControls>()->overlay = this;
    // A scene load would otherwise destroy the adverts along with the scene's objects.
    w.keepAcrossLoads(root);
    root_ = root;
    bannerGroup_ = w.createObject("Banners", root);
    // Entries left from an earlier root are dropped so that followBanners() builds those banners
    // anew under this one.
    banners_.clear();
    buildInterstitial(*root);
    buildVideo(*root);
}

// Built once, hidden, and reused for each interstitial; followInterstitial() changes only what
// differs.
void AdvertOverlay::buildInterstitial(GameObject& root) {
    GameObject& cover = widget(root, "Interstitial", stretched());
    paint(cover, coverDark, true);
    GameObject& body = widget(cover, "Body", centred({760, 440}));
    paint(body, panelBlue);
    // The 0 only holds the place until followInterstitial() writes the number of the advert shown.
    interstitialBody_ = &pressable(body, root, "ClickAdvert", 0);
    tag(body, {120, 38}, 22);
    text(body, "Title", centred({700, 110}, {0, -70}), "KORVANE", 88, white, true);
    text(body, "Line", centred({700, 50}, {0, 20}), "Simulated advert", 32, white);
    text(body, "Call", centred({700, 44}, {0, 90}), "Tap to visit the store", 26, accentGreen,
         true);
    paint(widget(body, "Accent", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 14}}), accentGreen);

    GameObject& close = widget(cover, "Close", pinned({1, 0}, {88, 88}, {-24, 24}));
    ui::Image& cross = paint(close, white);
    cross.picture = TextureAsset{"textures/ui_close.png"};
    closeButton_ = &pressable(close, root, "CloseAdvert");
    // Sits beside the close button: that covers 24 to 112 from the right edge, and this starts at
    // 124. Both are centred 68 below the top, 24 + 44 and 44 + 24.
    GameObject& countdown = widget(cover, "Countdown", pinned({1, 0}, {260, 48}, {-124, 44}));
    ui::TextLabel& label = write(countdown, "", 24, white);
    label.alignment = ui::TextAlignment::middleRight;
    closeCountdown_ = &label;
    cover.setActive(false);
    interstitial_ = &cover;
}

void AdvertOverlay::buildVideo(GameObject& root) {
    GameObject& cover = widget(root, "Video", stretched());
    paint(cover, {0.02f, 0.03f, 0.06f, 1}, true);
    GameObject& label = widget(cover, "Label", pinned({0, 0}, {300, 48}, {24, 24}));
    paint(label, tagYellow);
    write(label, "Advert (simulated)", 24, inkDark, true);
    GameObject& card = widget(cover, "Card", centred({700, 300}, {0, -20}));
    paint(card, panelBlue);
    text(card, "Title", centred({660, 110}, {0, -40}), "KORVANE", 80, white, true);
    text(card, "Line", centred({660, 50}, {0, 60}), "A video advert plays here", 28, white);

    // Spans the parent's width less 160, which is 80 clear on each side, with its lower edge 40
    // above the bottom.
    GameObject& bar = widget(cover, "Progress", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-160, 16}});
    paint(bar, barGrey);
    ui::Image& fill = paint(widget(bar, "Fill", stretched()), accentGreen);
    fill.fillMethod = ui::FillMethod::horizontal;
    fill.fillAmount = 0;
    videoProgress_ = &fill;

    // Its lower edge is 80 above the bottom, clear of the bar, whose top is at 40 + 16 = 56.
    GameObject& skip = widget(cover, "Skip", pinned({1, 1}, {180, 64}, {-24, -80}));
    paint(skip, {0.95f, 0.95f, 0.95f, 1});
    write(skip, "Skip", 28, inkDark, true);
    pressable(skip, root, "SkipVideo");
    skipButton_ = &skip;
    cover.setActive(false);
    video_ = &cover;
}

// Matches widgets to banners by advert number: first drops those no longer up, then builds the new
// ones.
void AdvertOverlay::followBanners(const AdvertsOnScreen& seen) {
    const auto stillUp = [&](int advert) {
        return std::any_of(seen.banners.begin(), seen.banners.end(),
                           [&](const BannerOnScreen& b) { return b.advert == advert; });
    };
    std::erase_if(banners_, [&](const auto& entry) {
        const auto& [advert, banner] = entry;
        if (!banner.object) return true;  // gone with its world
        if (stillUp(advert)) return false;
        banner.object->setActive(false);  // off from this frame's drawing on
        world().destroy(banner.object.get());
        return true;
    });
    for (const BannerOnScreen& banner : seen.banners) {
        // A banner already drawn is left as it is; its size and position are read only when it is
        // built.
        if (banners_.contains(banner.advert)) continue;
        // Must stay the same test as in buildBanner(), or the reported kind would not match the
        // layout drawn.
        const AdvertKind kind = banner.size == AdSize::mediumRectangle() ? AdvertKind::largeBanner
                                                                         : AdvertKind::smallBanner;
        banners_.emplace(banner.advert,
                         BannerWidget{&buildBanner(*bannerGroup_, *root_, banner), kind});
    }
}

void AdvertOverlay::followInterstitial(const AdvertsOnScreen& seen) {
    // Unscaled, so the close delay runs down even while the game's time is stopped.
    const double now = time().unscaledTime;
    // Compares advert numbers, not mere presence, so an interstitial that directly replaces
    // another starts its own delay and gets its own click target.
    if (seen.interstitial != interstitialShown_) {
        interstitialShown_ = seen.interstitial;
        interstitialSince_ = now;
        if (seen.interstitial) interstitialBody_->onClick.argument = *seen.interstitial;
    }
    interstitial_->setActive(seen.interstitial.has_value());
    if (!seen.interstitial) return;
    // With a delay of 5 and an advert up since 100, at 101.2 there is 3.8 left: the button is off
    // and the text reads "Close in 4". At 105 nothing is left, so the button works and the
    // countdown hides.
    const double left = network_.settings().closeDelaySeconds - (now - interstitialSince_);
    closeButton_->interactable = left <= 0;
    closeCountdown_->gameObject().setActive(left > 0);
    // Rounding up means the text does not reach 0 while it is visible.
    closeCountdown_->text = "Close in " + std::to_string(int(std::ceil(left)));
}

void AdvertOverlay::followVideo() {
    const std::optional<VideoOnScreen> playing = videos_.playing();
    video_->setActive(playing.has_value());
    // A hidden video keeps its old progress and button state; both are overwritten in the same
    // call that shows the next one.
    if (!playing) return;
    videoProgress_->fillAmount = playing->progress;
    skipButton_->setActive(playing->skippable);
}

}  // namespace kv
