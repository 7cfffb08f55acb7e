// The engine: the world, the clock, the scheduler, the physics world and the
// frame loop that drives them. One engine is current at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/game_time.h"
#include "platform/physics.h"
#include "platform/scheduler.h"
#include "platform/world.h"

namespace kv {

// A platform part that takes a turn in the frame (window events, UI pointers, drawing).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void frameStart() {}   // step 1: platform events, then UI pointer events
    virtual void render() {}       // step 6: cameras, world, UI, overlays
    virtual void sceneLoaded() {}  // after a scene load has been carried out
};

class Engine {
  public:
    // Reads assets/config/layers.json and assets/scenes/manifest.json. Throws SceneError.
    explicit Engine(std::string assetsRoot, PhysicsFactory physics = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    World& world() { return *world_; }
    GameTime& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    PhysicsWorld* physics() { return physics_.get(); }

    // Systems are not owned; they take their turns in the order added.
    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);
    // Runs one whole frame of `realDelta` seconds (see engine.cpp for the order).
    void runFrame(float realDelta);
    // A fresh physics world, made when a scene is loaded.
    void resetPhysics();
    void notifySceneLoaded();
    // Set while the physics ticks of a step run, so time().delta reads the step.
    bool inPhysicsStep() const { return inPhysicsStep_; }

  private:
    GameTime time_;
    Scheduler scheduler_;
    PhysicsFactory physicsFactory_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<World> world_;
    std::vector<EngineSystem*> systems_;
    double physicsAccumulator_ = 0;
    bool inPhysicsStep_ = false;
};

// Shorthands for behaviours.
World& world();
GameTime& time();

}  // namespace kv
