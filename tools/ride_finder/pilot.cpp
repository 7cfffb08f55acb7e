#include "pilot.h"

#include <algorithm>
#include <cmath>

namespace ride_finder {
namespace {

float signedAngle(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

// Turning speed wanted to bring the pitch to `want`: fast when far, easing in near it.
Keys holdPitch(float pitch, float spin, float want) {
    const float wantedSpin = std::clamp((want - pitch) * 4.0f, -200.0f, 200.0f);
    return {.back = spin<wantedSpin - 25, .forward = spin> wantedSpin + 25};
}

}  // namespace

float PilotPlan::speedAt(float x) const {
    if (speeds.empty()) return 0;
    const int stretch = int(std::floor((x - startX) / stretchMetres));
    return speeds[size_t(std::clamp(stretch, 0, int(speeds.size()) - 1))];
}

Keys throttleOnly(const BikeView&) {
    return {.throttle = true};
}

Keys Pilot::decide(const BikeView& view) {
    const float step = signedAngle(view.pitch - lastPitch_);
    lastPitch_ = view.pitch;
    if (view.inAir && !wasInAir_) {
        turned_ = 0;
        launchPitch_ = view.pitch;
        flipping_ = plan_.flipOn(jumps_);
        ++jumps_;
    }
    wasInAir_ = view.inAir;
    if (!view.inAir) {
        flipping_ = false;
        return onTheGround(view);
    }
    turned_ += step;
    return flipping_ ? flipping(view) : inTheAir(view);
}

Keys Pilot::onTheGround(const BikeView& view) const {
    const float want = plan_.speedAt(view.position.x);
    Keys keys{.throttle = view.speed<want, .brake = view.speed> want + plan_.brakeMargin};
    // A wheelie that keeps rising goes over: off the throttle and lean into it.
    if (view.frontWheelUp && view.spin > plan_.wheelieSpin) {
        keys.throttle = false;
        keys.forward = true;
    }
    return keys;
}

Keys Pilot::inTheAir(const BikeView& view) const {
    return holdPitch(view.pitch, view.spin, view.groundSlope + plan_.airPitch);
}

// One whole turn back, wanting a turning speed that shrinks as the turn nears its end,
// then the landing held as on any jump.
Keys Pilot::flipping(const BikeView& view) const {
    const float remaining = 360 - (launchPitch_ + turned_);
    if (remaining < 40) return inTheAir(view);
    const float wanted = std::clamp(remaining * 3.0f, -150.0f, 450.0f);
    return {.back = view.spin<wanted - 20, .forward = view.spin> wanted + 20};
}

}  // namespace ride_finder
