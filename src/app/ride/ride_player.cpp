/*
 * Replays a recorded ride by feeding one frame's events to kv::input() at each frame start and
 * reading the outcome when that frame renders. The index next_ ties the steps together: it names
 * the frame about to run until frameStart feeds it, and from then on equals the number of frames
 * played. So holdsGame and nextFrameSeconds speak of the coming frame only when asked before
 * frameStart.
 */
#include "app/ride/ride_player.h"

#include "platform/core/game_time.h"
#include "platform/engine/state_hash.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace korvane {

RidePlayer::RidePlayer(Ride ride, const kv::ui::UiSystem& pointers)
    : ride_(std::move(ride)), pointers_(pointers) {
    kv::input().setTap(this);
}

RidePlayer::~RidePlayer() {
    kv::input().setTap(nullptr);
}

// True only while frameStart feeds the ride's own events, which is how input from elsewhere is
// turned away.
bool RidePlayer::admit(const kv::InputEvent&) {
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
        kv::World& w = kv::world();
        kv::GameObject* root = w.createObject("Replay Cover");
        root->addComponent<kv::ui::Canvas>()->sortOrder = coverSortOrder;
        // Kept over scene loads, so the one cover made at the first held frame serves the later
        // ones too.
        w.keepAcrossLoads(root);
        kv::GameObject* cover = w.createObject("Cover", root);
        auto* rect = cover->addComponent<kv::ui::RectTransform>();
        // Anchored corner to corner with no size of its own, the cover spans the canvas; zero
        // alpha keeps it unseen.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->size = {0, 0};
        cover->addComponent<kv::ui::Image>()->color = {0, 0, 0, 0};
        cover_ = root;
    }
    cover_->setActive(shown);
}

void RidePlayer::frameStart() {
    if (next_ >= ride_.frames.size()) return;
    showCover(ride_.frames[next_].held);
    feeding_ = true;
    // Each event is copied, so the move to window points leaves the recorded ride unchanged.
    for (kv::InputEvent e : ride_.frames[next_].events) {
        e.position = toWindowPoint(e.position, pointers_.windowSize());
        kv::input().feed(e);
    }
    feeding_ = false;
    ++next_;
}

// The state is read once, when the ride ends in this frame or its last frame has
// run: hashing every body of the scene each frame would cost more than the frame.
void RidePlayer::render() {
    // Before the first fed frame there is nothing to judge, and once an outcome is set it stays.
    if (next_ == 0 || outcome_ != RideOutcome::riding) return;
    // The flags are not read on a held frame, where they may not belong to this ride yet.
    if (!kv::time().held) outcome_ = rideOutcome();
    if (outcome_ != RideOutcome::riding || next_ >= ride_.frames.size()) {
        endStateHash_ = kv::worldStateHash(kv::world());
        hashed_ = true;
    }
}

uint64_t RidePlayer::endStateHash() const {
    return hashed_ ? endStateHash_ : kv::worldStateHash(kv::world());
}

std::string replayReport(const RidePlayer& player) {
    const char* how = player.outcome() == RideOutcome::finished  ? "finished"
                      : player.outcome() == RideOutcome::crashed ? "crashed"
                                                                 : "ended without the finish";
    return std::string("ride ") + how + " after " + std::to_string(player.framesPlayed()) + " of " +
           std::to_string(player.ride().frames.size()) + " frames; end state " +
           kv::stateHashText(player.endStateHash()) + " (recorded " +
           kv::stateHashText(player.ride().endStateHash) + ")";
}

}  // namespace korvane
