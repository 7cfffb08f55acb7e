// The bike's follow camera in 2D mode: copies the target's x and y at every
// frame tick and keeps its own z and orientation.
#pragma once

#include "camera/ground_floor.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

class CameraFollow2D : public kv::Behaviour {
  public:
    // Written by the bike controller; it must be set before the first frame tick.
    kv::Ref<kv::GameObject> target;
    float groundClearance = 1;  // the camera stays this far above the ground under the target

    void setUp() override;
    void tick() override;

  private:
    kv::Ref<kv::GameObject> cam;  // the camera's own object
    korvane::camera::GroundFloor floor_;
};
