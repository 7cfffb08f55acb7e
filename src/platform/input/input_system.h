// Ends each input frame after the frame's readers ran (add it with the other systems).
#pragma once

#include "platform/core/engine_system.h"
#include "platform/input/input.h"

namespace kv {

class InputSystem : public EngineSystem {
  public:
    void render() override { input().endFrame(); }
};

}  // namespace kv
