#include "hud/ride_feedback.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "bike/motorcycle_controller.h"
#include "hud/gui_controller.h"
#include "level/body_trigger.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "state/ride_times.h"

KV_TYPE(RideFeedback) {
    t.field("timer", &RideFeedback::timer);
    t.field("progress", &RideFeedback::progress);
    t.field("flipBanner", &RideFeedback::flipBanner);
    t.field("bannerSeconds", &RideFeedback::bannerSeconds);
}

namespace {

constexpr int backFlipCoins = 100;
constexpr int frontFlipCoins = 150;

}  // namespace

std::string RideFeedback::flipBannerText(int coins) {
    if (coins == backFlipCoins) return fmt::format("BACK FLIP +{}", coins);
    if (coins == frontFlipCoins) return fmt::format("FRONT FLIP +{}", coins);
    return fmt::format("FLIPS +{}", coins);
}

// Set up in the level's first frame, which the attempt's clock counts whole.
void RideFeedback::setUp() {
    startedAt_ = kv::time().unscaledTime - kv::time().unscaledDelta;
    flipCoinsSeen_ = GUIController::flipAmount;
    if (flipBanner) flipBanner->gameObject().setActive(false);
    if (progress) progress->fillAmount = 0;
}

void RideFeedback::tick() {
    // By the engine's real clock, so the frames an advert holds (when nothing ticks) count too;
    // the frame the bike reaches the finish in is the last one counted.
    if (!stopped_) seconds_ = kv::time().unscaledTime - startedAt_;
    stopped_ = BodyTrigger::finish;
    if (timer) timer->text = korvane::rideTimeText(seconds_);
    showProgress();
    watchFlipCoins();
}

void RideFeedback::showProgress() {
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    if (!finish_) finish_ = kv::Ref<kv::GameObject>(kv::world().findWithTag("Finish"));
    const kv::GameObject* finish = finish_.get();
    if (!progress || !bike || !bike->body || !finish) return;
    const float x = bike->body->gameObject().position().x;
    // The first bike's start: a bike put back at a checkpoint keeps the line where it was.
    if (!started_) startX_ = x;
    started_ = true;
    const float length = finish->position().x - startX_;
    if (std::abs(length) < 1e-3f) return;
    progress->fillAmount = std::clamp((x - startX_) / length, 0.0f, 1.0f);
}

// Flip coins are paid half a second after the flip, unless the rider fell meanwhile: the banner
// shows what was paid, when it was.
void RideFeedback::watchFlipCoins() {
    const int paid = GUIController::flipAmount - flipCoinsSeen_;
    flipCoinsSeen_ = GUIController::flipAmount;
    if (flipBanner && paid > 0) {
        flipBanner->text = flipBannerText(paid);
        flipBanner->gameObject().setActive(true);
        bannerLeft_ = bannerSeconds;
    }
    if (bannerLeft_ <= 0) return;
    bannerLeft_ -= kv::time().delta;
    if (bannerLeft_ <= 0 && flipBanner) flipBanner->gameObject().setActive(false);
}
