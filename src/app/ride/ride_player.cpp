#include "app/ride/ride_player.h"

#include "platform/core/game_time.h"
#include "platform/engine/state_hash.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace kv {

RidePlayer::RidePlayer(Ride ride, const ui::UiSystem& pointers)
    : ride_(std::move(ride)), pointers_(pointers) {
    input().setTap(this);
}

RidePlayer::~RidePlayer() {
    input().setTap(nullptr);
}

bool RidePlayer::admit(const InputEvent&) {
    return feeding_;
}

namespace {

// Above every canvas of the game's scenes, as the adverts the held frames were held by.
constexpr int coverSortOrder = 1000;

}  // namespace

bool RidePlayer::holdsGame() const {
    return next_ < ride_.frames.size() && ride_.frames[next_].held;
}

void RidePlayer::showCover(bool shown) {
    if (!cover_ && !shown) return;
    if (!cover_) {
        World& w = world();
        GameObject* root = w.createObject("Replay Cover");
        root->addComponent<ui::Canvas>()->sortOrder = coverSortOrder;
        w.keepAcrossLoads(root);
        GameObject* cover = w.createObject("Cover", root);
        auto* rect = cover->addComponent<ui::RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->size = {0, 0};
        cover->addComponent<ui::Image>()->color = {0, 0, 0, 0};
        cover_ = root;
    }
    cover_->setActive(shown);
}

void RidePlayer::frameStart() {
    if (next_ >= ride_.frames.size()) return;
    showCover(ride_.frames[next_].held);
    feeding_ = true;
    for (InputEvent e : ride_.frames[next_].events) {
        e.position = toWindowPoint(e.position, pointers_.windowSize());
        input().feed(e);
    }
    feeding_ = false;
    ++next_;
}

// The state is read once, when the ride ends in this frame or its last frame has
// run: hashing every body of the scene each frame would cost more than the frame.
void RidePlayer::render() {
    if (next_ == 0 || outcome_ != RideOutcome::riding) return;
    if (!time().held) outcome_ = rideOutcome();
    if (outcome_ != RideOutcome::riding || next_ >= ride_.frames.size()) {
        endStateHash_ = worldStateHash(world());
        hashed_ = true;
    }
}

uint64_t RidePlayer::endStateHash() const {
    return hashed_ ? endStateHash_ : worldStateHash(world());
}

std::string replayReport(const RidePlayer& player) {
    const char* how = player.outcome() == RideOutcome::finished  ? "finished"
                      : player.outcome() == RideOutcome::crashed ? "crashed"
                                                                 : "ended without the finish";
    return std::string("ride ") + how + " after " + std::to_string(player.framesPlayed()) + " of " +
           std::to_string(player.ride().frames.size()) + " frames; end state " +
           stateHashText(player.endStateHash()) + " (recorded " +
           stateHashText(player.ride().endStateHash) + ")";
}

}  // namespace kv
