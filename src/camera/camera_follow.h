// A chase camera for side-view scenes: follows its target with separate
// damping per axis, keeps a fixed z (or follows the target's z), can be pulled
// towards a fixed x and holds a fixed orientation. Without a configured target
// it follows the object tagged "Player".
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

class CameraFollow : public kv::Behaviour {
  public:
    kv::Ref<kv::GameObject> target;
    float distanceToTarget = 5;  // z offset when following z, else the fixed world z
    float heightOffset = 5;      // the camera settles this far below the target's y
    bool FollowZAxis = false;
    float DampX = 3, DampY = 3, DampZ = 3;  // blend rates, per second
    float MinLeft = 0;                      // pull of the camera's x towards MaxRight, 0..1
    float MaxRight = 0;
    // The camera's orientation as a quaternion (x, y, z, w).
    float firstValue = 0, secondValue = 0, angleValue = 0, fourthValue = 0;

    // Follows the object tagged "Player" when there is one; otherwise keeps the target.
    void SetPlayerAsTarget();

    void setUp() override;
    void tick() override;
};
