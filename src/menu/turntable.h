// A display stand that turns its object slowly about the world's up axis, so a
// showcase model shows every side.
#pragma once

#include "platform/scene/behaviour.h"

class Turntable : public kv::Behaviour {
  public:
    float degreesPerSecond = 20;

    void tick() override;
};
