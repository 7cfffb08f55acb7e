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
    for (InputEvent e : ride_.frames[next_].events) {
        e.position = toWindowPoint(e.position, pointers_.windowSize());
        input().feed(e);
    }
    feeding_ = false;
    ++next_;
}

void RidePlayer::render() {
    if (next_ == 0 || outcome_ != RideOutcome::riding) return;
    endStateHash_ = worldStateHash(world());
    if (!time().held) outcome_ = rideOutcome();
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
