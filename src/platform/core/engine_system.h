// A platform part that takes a turn in the engine's frame: window events, UI
// pointers, drawing, the listener, input ageing. The engine calls its systems in
// the order they were added (see platform/engine/engine.cpp for the whole frame).
#pragma once

namespace kv {

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void frameStart() {}   // step 1: platform events, then UI pointer events
    virtual void render() {}       // step 6: cameras, world, UI, overlays
    virtual void sceneLoaded() {}  // after a scene load has been carried out
    // True while this system covers the game with something the player must deal
    // with first (a full-screen advert): the frames after it pass for the game.
    virtual bool holdsGame() const { return false; }
};

}  // namespace kv
