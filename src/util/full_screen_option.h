// F5 switches a desktop build between full screen at the display's resolution
// and a 1280 x 720 window. Holding the key switches once.
#pragma once

#include "platform/scene/behaviour.h"

class FullScreenOption : public kv::Behaviour {
  public:
    void tick() override;
};
