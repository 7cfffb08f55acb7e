// Composes the platform around the engine: a window with GL, sound and input, or
// the headless set (no window, no GL, no audio device) for tests and benchmarks.
#pragma once

#include <memory>
#include <string>

#include "platform/physics/physics.h"

namespace kv {

class Audio;
struct Options;
struct Config;
struct GameTime;
class Engine;

class PlatformSetup {
  public:
    // Made before the engine and outliving it; attach() gives the engine its systems.
    static std::unique_ptr<PlatformSetup> create(const Options& options, const Config& config);
    virtual ~PlatformSetup() = default;
    virtual void attach(Engine& engine) = 0;

    virtual bool quitRequested() const = 0;
    // Waits out the frame cap (windowed) and returns the real duration of the frame to run;
    // headless runs step a fixed 1/60 s as fast as they can.
    virtual float nextFrameDuration(const GameTime& time) = 0;
    // Headless: stderr only. Windowed: also shown to the player.
    virtual void showFatalError(const std::string& message) = 0;
};

// The physics backend every engine of the game uses.
PhysicsFactory physicsFactory();

// OpenAL Soft on the default device when `withDevice` and one opens; otherwise
// the silent null backend. Which one was chosen is logged once.
std::unique_ptr<Audio> createAudio(bool withDevice);

}  // namespace kv
