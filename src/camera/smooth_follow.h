// The bike's follow camera in 3D mode: follows the target's x exactly (or
// pulled towards a fixed x), lets its height catch up smoothly, and holds a
// fixed world z and a fixed orientation. Runs after all frame ticks.
// The height never trails the target by more than maxHeightLag, so a rider
// falling into a chasm after a crash stays in frame.
#pragma once

#include <limits>

#include "camera/ground_floor.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

class SmoothFollow : public kv::Behaviour {
  public:
    kv::Ref<kv::GameObject> target;  // written by the bike controller
    float distance = 10;             // the camera's world z
    float height = 5;                // how far above the target the camera settles
    float heightDamping = 2;         // rate of the height blend, per second
    // How far the camera's height may trail where it settles, either way; no limit unless set.
    float maxHeightLag = std::numeric_limits<float>::infinity();
    float MinLeft = 0;  // pull of the camera's x towards MaxRight, 0..1
    float MaxRight = 0;
    float groundClearance = 1;  // the camera stays this far above the ground under the target
    // The camera's orientation as a quaternion (x, y, z, w).
    float firstValue = 0, secondValue = 0, angleValue = 0, fourthValue = 0;

    void lateTick() override;

  private:
    korvane::camera::GroundFloor floor_;
};
