// The flip rule on the bike body's turn angle z (degrees, 0 <= z < 360, nose up
// is rising z). Passing through the band 210..220 arms a flip; an armed flip is
// paid as a back flip once z exceeds 320, or as a front flip once z falls below
// 30. Only the band and the two thresholds count, not the direction of travel,
// and an armed flip stays armed until one threshold is crossed.
#pragma once

namespace korvane {

enum class FlipKind { none, back, front };

struct FlipRule {
    static constexpr float armLow = 210, armHigh = 220;
    static constexpr float backExit = 320, frontExit = 30;

    bool armed = false;

    // One frame tick's tests, in order: arm, back flip, front flip.
    FlipKind advance(float z) {
        if (z > armLow && z < armHigh) armed = true;
        if (z > backExit && armed) {
            armed = false;
            return FlipKind::back;
        }
        if (z < frontExit && armed) {
            armed = false;
            return FlipKind::front;
        }
        return FlipKind::none;
    }
};

}  // namespace korvane
