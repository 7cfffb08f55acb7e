// Plays a ride file back through the player's own input path: each frame's input
// is fed to kv::input() at the frame's start, as the platform's event pump feeds a
// player's, and the app runs the frame with the recorded duration instead of the
// clock's. Everything else fed to input meanwhile (a mouse over the window) is
// dropped, so only the ride drives the game.
//
// Frames an advert held when the ride was ridden are held again, under a cover of the
// player's own above every canvas, so the input fed on them reaches nothing, as it reached
// only the advert; a replay shows no adverts of its own.
//
// Added right after the platform and before pointer routing, as the recorder is.
#pragma once

#include <cstdint>
#include <string>

#include "app/ride/ride_file.h"
#include "app/ride/ride_outcome.h"
#include "platform/core/engine_system.h"
#include "platform/input/input_event.h"
#include "platform/scene/object.h"

namespace kv {
namespace ui {
class UiSystem;
}  // namespace ui
}  // namespace kv

namespace korvane {

class RidePlayer final : public kv::EngineSystem, private kv::InputTap {
  public:
    // `pointers` gives the window size touches are fed in. Taps kv::input() while it lives.
    RidePlayer(Ride ride, const kv::ui::UiSystem& pointers);
    ~RidePlayer() override;
    RidePlayer(const RidePlayer&) = delete;
    RidePlayer& operator=(const RidePlayer&) = delete;

    // The finish was reached, the rider crashed, or the frames ran out.
    bool done() const { return outcome_ != RideOutcome::riding || next_ >= ride_.frames.size(); }
    // The recorded duration of the frame to run next (done() must be false).
    float nextFrameSeconds() const { return ride_.frames[next_].seconds; }

    void frameStart() override;
    void render() override;
    bool holdsGame() const override;

    RideOutcome outcome() const { return outcome_; }
    size_t framesPlayed() const { return next_; }
    // The state where the ride ended, or where it stands now if it was stopped early.
    uint64_t endStateHash() const;
    const Ride& ride() const { return ride_; }

  private:
    bool admit(const kv::InputEvent& event) override;
    // The cover is up exactly on the held frames; made at the first of them.
    void showCover(bool shown);

    Ride ride_;
    const kv::ui::UiSystem& pointers_;
    size_t next_ = 0;
    bool feeding_ = false;
    RideOutcome outcome_ = RideOutcome::riding;
    uint64_t endStateHash_ = 0;
    bool hashed_ = false;
    kv::Ref<kv::GameObject> cover_;
};

// "finished after 312 of 312 frames, end state 0123456789abcdef (recorded 0123...)": what
// the replay prints when it ends.
std::string replayReport(const RidePlayer& player);

}  // namespace korvane
