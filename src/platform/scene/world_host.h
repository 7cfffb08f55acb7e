// What the world asks of whoever runs it: the engine, or a test that is its own host.
#pragma once

namespace kv {

class PhysicsWorld;

class WorldHost {
  public:
    virtual ~WorldHost() = default;
    // The scene's physics world; null when the engine runs without physics.
    virtual PhysicsWorld* physics() = 0;
    // Called between unloading a scene and making the next one live: a fresh
    // physics world for the new scene.
    virtual void resetPhysics() = 0;
    // Called once a scene load has been carried out.
    virtual void sceneLoaded() = 0;
};

}  // namespace kv
