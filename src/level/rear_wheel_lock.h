// The finish and the end marker stop the bike's rear wheel from turning.
#pragma once

#include "platform/scene/game_object.h"

class Motorcycle_Controller;

namespace korvane::level {

// The bike controller on `part` or on its nearest parent that has one; none when
// no parent has one.
Motorcycle_Controller* bikeCarrying(kv::GameObject& part);

// Locks the rotation of the rear wheel of the bike controller on `part` or on
// its nearest parent that has one. The bike's physics step rewrites the lock
// while the bike is controllable.
void lockRearWheel(kv::GameObject& part);

}  // namespace korvane::level
