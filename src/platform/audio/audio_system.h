// Each frame, after the cameras moved (step 6): puts the listener on the active
// object tagged "MainCamera" (kept where it was when there is none), brings every
// active SoundSource's voice up to date, and advances the backend's clock.
#pragma once

#include "platform/core/engine_system.h"

namespace kv {

class AudioSystem : public EngineSystem {
  public:
    void render() override;
};

}  // namespace kv
