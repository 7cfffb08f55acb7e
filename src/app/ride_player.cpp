/*
 * Replays a recorded ride: frameStart feeds the next frame's events to input(), and render reads
 * how the ride stands after it. next_ moves on as soon as a frame is fed, so in render it already
 * counts that frame. While the player lives it is the input tap and drops what it did not feed
 * itself.
 */
#include "app/ride_player.h"

#include "platform/core/game_time.h"
#include "platform/engine/state_hash.h"
#include "platform/input/input.h"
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

void RidePlayer::frameStart() {
    if (next_ >= ride_.frames.size()) return;
    feeding_ = true;
    // Works on a copy, since the position is changed to suit the current window and the ride must
    // stay as recorded.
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
    // With 300 frames, next_ is 300 in the render of the last one, so the hash is taken there even
    // without a finish or crash.
    if (outcome_ != RideOutcome::riding || next_ >= ride_.frames.size()) {
        endStateHash_ = worldStateHash(world());
        hashed_ = true;
    }
}

uint64_t RidePlayer::endStateHash() const {
    // Until the ride has ended this hashes the world anew, so two calls may differ.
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
