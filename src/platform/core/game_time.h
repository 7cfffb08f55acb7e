// The game clock. Every duration a behaviour sees is scaled by the global time
// scale: pause crawls at 0.0005, the settings panel stops time at 0.
#pragma once

#include <cstdint>

namespace kv {

struct GameTime {
    float delta = 0;  // this frame's scaled duration (the physics step inside physics ticks)
    float unscaledDelta = 0;  // this frame's real duration, capped at maxDelta
    double time = 0;          // scaled game time since start
    double unscaledTime = 0;
    float timeScale = 1;
    float fixedDelta = 0.02f;   // scaled seconds per physics step
    float maxDelta = 1.0f / 3;  // a stalled frame never counts for more than this
    int targetFrameRate = 60;   // windowed mode caps the loop at this rate
    uint64_t frame = 0;         // frames completed
    // A full-screen advert or video holds the game behind it, as on a phone: no
    // scaled time passes and no behaviour ticks until it goes.
    bool held = false;
};

}  // namespace kv
