// A bike-like assembly (14 bodies, 17 joints) on a 2000-triangle track, driven by
// a scripted rider through 30 seconds: throttle, brake, leans, the hips target,
// the ground ray, and a crash at 20 s that destroys the rider's joints.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/behaviour.h"

namespace kv::test {

class ScriptedRider final : public Behaviour {
  public:
    void setUp() override;
    void physicsTick() override;

    int groundHits = 0;

  private:
    double time_ = 0;
    bool crashed_ = false;
};

struct BikeRunResult {
    uint64_t stateHash = 0;  // every body's pose and velocities, bit for bit
    float distance = 0;      // how far the bike's body went along x
    int groundHits = 0;
};

// Loads the fixture in a fresh engine and runs it for `seconds`.
BikeRunResult runBike(float seconds);

}  // namespace kv::test
