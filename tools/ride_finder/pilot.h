// The finder's rider: each frame it looks at the bike and decides which of the
// four driving keys to hold (Up throttle, Down brake, Left lean back, Right lean
// forward), as a player at the keyboard would. How it rides is set by a plan,
// which the search varies.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace ride_finder {

// What the pilot sees each frame.
struct BikeView {
    float pitch = 0;  // the body's turn, -180..180 degrees, nose up positive
    float spin = 0;   // degrees per second, nose up positive
    bool inAir = false;
    bool frontWheelUp = false;  // nothing under the front wheel while the rear one is down
    float groundSlope = 0;      // degrees, of the ground under the bike (0 when out of reach)
    kv::Vec3 position{0};
    float speed = 0;  // along the course, m/s
};

struct Keys {
    bool throttle = false;  // Up
    bool brake = false;     // Down
    bool back = false;      // Left
    bool forward = false;   // Right
    bool operator==(const Keys&) const = default;
};

// How the pilot rides. The course is cut into stretches of `stretchMetres` from the
// start; on each the pilot holds its own speed.
struct PilotPlan {
    static constexpr float stretchMetres = 15;
    float startX = 0;
    std::vector<float> speeds;  // m/s wanted on each stretch; past the last, the last
    float brakeMargin = 3;      // brake when this much over the wanted speed
    float airPitch = -5;        // degrees off the ground's slope below to hold in the air
    float wheelieSpin = 20;     // lean forward when the front lifts and turns up faster
    std::vector<bool> flips;    // a back flip on the jump of that number (from 0)

    float speedAt(float x) const;
    bool flipOn(int jump) const { return jump < int(flips.size()) && flips[size_t(jump)]; }
};

class Pilot {
  public:
    explicit Pilot(PilotPlan plan) : plan_(std::move(plan)) {}
    Keys decide(const BikeView& view);

  private:
    Keys onTheGround(const BikeView& view) const;
    Keys inTheAir(const BikeView& view) const;
    Keys flipping(const BikeView& view) const;

    PilotPlan plan_;
    int jumps_ = 0;  // jumps begun so far
    bool wasInAir_ = false;
    bool flipping_ = false;
    float turned_ = 0;       // degrees turned since the wheels left the ground
    float launchPitch_ = 0;  // the pitch when they did
    float lastPitch_ = 0;
};

// The player who only holds the throttle.
Keys throttleOnly(const BikeView&);

}  // namespace ride_finder
