// Composes the platform around the engine: a window with GL, sound and input, or
// the headless set (no window, no GL, no audio device) for tests and benchmarks,
// and the desktop's device services (the device, analytics, sharing) for both. The one
// file of the app that names the backends is its .cpp.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/script/script_verbs.h"
#include "platform/physics/physics.h"

namespace kv {
namespace ui {
class UiSystem;
}  // namespace ui
class Audio;
class EngineSystem;
class KeyStore;
struct GameTime;
class Engine;
}  // namespace kv

namespace korvane {

struct Options;
struct Config;

class PlatformSetup {
  public:
    // Made before the engine and outliving it; attach() gives the engine its systems, with
    // `rideInput` (a ride recorder or player, or null) right after the platform's event pump. The
    // device services are current (platform/core/current.h) while it exists. The saved keys
    // (store()) must be current first and outlive it: a system of its own retries their writes.
    static std::unique_ptr<PlatformSetup> create(const Options& options, const Config& config,
                                                 const std::filesystem::path& dataFolder);
    virtual ~PlatformSetup() = default;
    virtual void attach(kv::Engine& engine, kv::EngineSystem* rideInput) = 0;
    // The pointer routing, which knows the window size touches are measured in.
    virtual const kv::ui::UiSystem& pointers() = 0;

    // For automation: the adverts on screen, the device (the network, the addresses
    // opened) and the events sent (null when analytics is off).
    virtual ScriptServices scriptServices() = 0;

    // The GL renderer's name (GL_RENDERER); empty when nothing is drawn (headless).
    virtual std::string glRenderer() const = 0;
    virtual bool quitRequested() const = 0;
    // A frame has reached the screen (headless: a frame has run, there is no screen).
    virtual bool firstFrameShown() const = 0;
    // Waits out the frame cap (windowed) and returns the real duration of the frame to run;
    // headless runs step a fixed 1/60 s (or --frame-seconds) as fast as they can.
    virtual float nextFrameDuration(const kv::GameTime& time) = 0;
    // Headless: stderr only. Windowed: also shown to the player.
    virtual void showFatalError(const std::string& message) = 0;
};

// A fatal error of a windowed run, met before its platform existed or after it was gone, shown to
// the player in a message box of its own (stderr is the caller's).
void showFatalErrorWithoutWindow(const std::string& message);

// The saved keys on disk in `file`: created when absent, a damaged file moved aside and started
// again. Throws std::runtime_error naming the file when no store can be opened there at all.
std::unique_ptr<kv::KeyStore> openKeyStore(const std::filesystem::path& file);

// The physics backend every engine of the game uses.
kv::PhysicsFactory physicsFactory();

// OpenAL Soft on the default device when `withDevice` and one opens; otherwise
// the silent null backend. Which one was chosen is logged once.
std::unique_ptr<kv::Audio> createAudio(bool withDevice);

}  // namespace korvane
