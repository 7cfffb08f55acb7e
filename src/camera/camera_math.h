// Blends shared by the follow cameras.
#pragma once

#include <algorithm>

#include "platform/core/math.h"

namespace korvane::camera {

// a + (b - a) x t with t clamped to 0..1.
inline float lerpClamped(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// The four scene values of a fixed camera orientation, taken as they are (not normalised).
inline kv::Quat orientationFrom(float x, float y, float z, float w) {
    return kv::Quat(w, x, y, z);
}

}  // namespace korvane::camera
