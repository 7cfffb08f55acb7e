// A behaviour: game logic attached to a scene object. The engine calls its
// entry points in the frame order documented in engine.cpp.
#pragma once

#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace kv {

class Collider;

class Behaviour : public Component {
  public:
    // Entry points, in the order of a behaviour's life.
    virtual void onCreate() {}  // once, when its object is first active in the scene
    virtual void onEnable() {}  // each time it becomes active and enabled
    virtual void onDisable() {}
    virtual void setUp() {}        // once, before its first physics tick or frame tick
    virtual void tick() {}         // each frame
    virtual void physicsTick() {}  // before each physics step
    virtual void lateTick() {}     // after all frame ticks of the frame
    virtual void onTriggerEntry(Collider& /*other*/) {}  // a new overlap with a trigger
    virtual void overlay() {}  // immediate-mode debug overlay, after the world is drawn

    // Runs this behaviour's own operation `operation` once, `delaySeconds` of
    // scaled game time from now. Several pending calls are independent.
    void invoke(std::string_view operation, float delaySeconds);
    // Starts a timed routine of this behaviour; its first step runs before this returns.
    RoutineHandle startRoutine(Routine routine);

    bool setUpDone() const { return setUpDone_; }

  private:
    friend class World;
    friend class Engine;
    bool created_ = false;
    bool setUpDone_ = false;
    bool setUpQueued_ = false;
};

}  // namespace kv
