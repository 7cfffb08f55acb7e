// The lowest height a follow camera may take: the ground under what it follows
// plus a clearance. Over a gap or off the end of the course nothing is under the
// target, and the floor stays at the last ground seen, so a rider falling into
// the void drops out of the picture instead of dragging the camera under the
// course to look up at the sky.
#pragma once

#include <limits>

#include "platform/core/math.h"

namespace korvane::camera {

class GroundFloor {
  public:
    // Looks for the ground under `target` (the bike and the rider are not ground)
    // and returns `y` raised to the floor.
    float raise(float y, const kv::Vec3& target, float clearance);

  private:
    float floor_ = -std::numeric_limits<float>::infinity();  // no ground seen yet
};

}  // namespace korvane::camera
