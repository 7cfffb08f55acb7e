// The engine: the world, the clock, the scheduler, the physics world and the
// frame loop that drives them. One engine exists at a time; its world is the
// process-wide kv::world() while it lives. Only the app, tests and benchmarks
// make one: everything else is handed a World or reaches platform/core/current.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/game_time.h"
#include "platform/physics/physics.h"
#include "platform/scene/scheduler.h"
#include "platform/scene/world.h"

namespace kv {

class Engine final : private WorldHost {
  public:
    // Reads assets/config/layers.json and assets/scenes/manifest.json. Throws SceneError.
    explicit Engine(std::string assetsRoot, PhysicsFactory physics = nullptr);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return *world_; }
    GameTime& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    PhysicsWorld* physics() override { return physics_.get(); }

    // Systems are not owned; they take their turns in the order added.
    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);
    // Runs one whole frame of `realDelta` seconds (see engine.cpp for the order).
    void runFrame(float realDelta);
    // Set while the physics ticks of a step run, so time().delta reads the step.
    bool inPhysicsStep() const { return inPhysicsStep_; }

  private:
    // WorldHost: a fresh physics world for each scene, and the systems told of the load.
    void resetPhysics() override;
    void sceneLoaded() override;

    GameTime time_;
    Scheduler scheduler_;
    PhysicsFactory physicsFactory_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<World> world_;
    std::vector<EngineSystem*> systems_;
    double physicsAccumulator_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace kv
