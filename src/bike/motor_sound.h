// How loud the motor is for its pitch: a revving motor is louder as well as
// higher. At the lowest pitch (idling, throttle let go) it plays at idleShare of
// the scene's volume, and rises in a straight line to the full volume at the
// highest pitch.
#pragma once

#include <algorithm>

namespace korvane {

struct MotorLoudness {
    float idleShare = 0.35f;

    float volumeAt(float pitch, float lowestPitch, float highestPitch, float fullVolume) const {
        const float revs =
            std::clamp((pitch - lowestPitch) / (highestPitch - lowestPitch), 0.0f, 1.0f);
        return fullVolume * (idleShare + (1 - idleShare) * revs);
    }
};

}  // namespace korvane
