// How the bike feels, measured on the real scenes with the game's own forces: how
// far it coasts, how fast it goes, how soon a released lean stops turning it in
// the air, and which lean-back holds off level 1's kicker land a back flip.
#pragma once

#include <string>
#include <vector>

namespace feel {

struct Coast {
    float topSpeed = 0;    // m/s, full throttle on the flat for 8 s
    float distance = 0;    // m rolled from 10 m/s with no input until it stops
    float seconds = 0;     // how long that took
    bool stopped = false;  // false: still rolling after a minute
};
Coast coastOnTheFlat();

// Off level 1's kicker at full throttle, lean back held for `leanSeconds` from the
// moment the bike leaves it, then let go.
struct Release {
    float turnAtRelease = 0;  // rad/s, the body's turning speed as the lean is let go
    float turnAfterHalf = 0;  // rad/s, half a second later (still in the air)
    float stopSeconds = -1;   // until it turns slower than 0.5 rad/s; -1: not before it lands
};
Release releaseInTheAir(float leanSeconds);

enum class Landing { upright, backFlip, crashed };
const char* describe(Landing landing);

// The same ride, lean back held for `holdSeconds` at frames of `frameSeconds`: how
// it comes down on the flat after the landing.
Landing backFlipOffTheKicker(float holdSeconds, float frameSeconds);

// The longest run of holds, from `holds` in order, that land a back flip at every
// frame length, in seconds from its first hold to its last.
float backFlipWindow(const std::vector<float>& holds, const std::vector<float>& frameSeconds,
                     std::string* table = nullptr);

}  // namespace feel
