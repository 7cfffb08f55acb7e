// Spins a decor object steadily about its own vertical axis.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/reflection.h"

class rotatescript : public kv::Behaviour {
  public:
    int speed = 0;  // degrees per second; positive turns in the negative sense about y

    void tick() override;
};
