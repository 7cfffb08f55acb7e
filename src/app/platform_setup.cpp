#include "app/platform_setup.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/config.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio.h"
#include "platform/audio/openal/openal_audio.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/bullet/bullet_physics.h"
#include "platform/ui/ui_system.h"
#include "platform/window/headless/headless_platform.h"
#include "platform/window/sdl/sdl_platform.h"

namespace kv {
namespace {

// What both set-ups share. Systems take their turns in this order: the platform
// (events in, then drawing), pointer routing, the listener, and input ageing last.
// The platform outlives the engine, so the scene's sound sources and meshes are
// released while audio and GL still exist.
class Services {
  public:
    Services(bool withSoundDevice, float masterVolume) : audio_(createAudio(withSoundDevice)) {
        setInput(&input_);
        setAudio(audio_.get());
        audio_->setMasterVolume(masterVolume);
    }
    ~Services() {
        setAudio(nullptr);
        setInput(nullptr);
    }
    void addSystems(Engine& engine, EngineSystem& platform) {
        for (EngineSystem* s :
             std::initializer_list<EngineSystem*>{&platform, &ui_, &audioSystem_, &inputSystem_})
            engine.addSystem(s);
    }
    ui::UiSystem& ui() { return ui_; }

  private:
    Input input_;
    std::unique_ptr<Audio> audio_;
    ui::UiSystem ui_;
    AudioSystem audioSystem_;
    InputSystem inputSystem_;
};

class HeadlessSetup : public PlatformSetup {
  public:
    explicit HeadlessSetup(const Config& config)
        : services_(false, float(config.audio.masterVolume)) {}
    void attach(Engine& engine) override { services_.addSystems(engine, platform_); }
    bool quitRequested() const override { return false; }
    float nextFrameDuration(const GameTime&) override { return 1.0f / 60; }
    void showFatalError(const std::string& message) override {
        std::fprintf(stderr, "%s\n", message.c_str());
    }

  private:
    HeadlessPlatform platform_;
    Services services_;
};

class WindowedSetup : public PlatformSetup {
  public:
    WindowedSetup(const Options& options, const Config& config)
        : platform_(windowSettings(options, config)),
          services_(true, float(config.audio.masterVolume)) {
        platform_.setUiSystem(&services_.ui());
    }
    void attach(Engine& engine) override {
        services_.addSystems(engine, platform_);
        platform_.takeFrameSeconds();  // the first frame counts from here
    }
    bool quitRequested() const override { return platform_.quitRequested(); }
    // The platform sleeps out the frame cap after drawing; this is the whole frame.
    float nextFrameDuration(const GameTime&) override { return platform_.takeFrameSeconds(); }
    void showFatalError(const std::string& message) override {
        std::fprintf(stderr, "%s\n", message.c_str());
        platform_.showErrorDialog("Korvane", message);
    }

  private:
    static WindowSettings windowSettings(const Options& options, const Config& config) {
        WindowSettings settings;
        settings.width = config.window.width;
        settings.height = config.window.height;
        settings.fullScreen = (config.window.fullscreen || options.fullscreen) && !options.windowed;
        return settings;
    }
    SdlPlatform platform_;
    Services services_;
};

}  // namespace

std::unique_ptr<PlatformSetup> PlatformSetup::create(const Options& options, const Config& config) {
    if (options.headless) return std::make_unique<HeadlessSetup>(config);
    return std::make_unique<WindowedSetup>(options, config);
}

std::unique_ptr<Audio> createAudio(bool withDevice) {
    if (!withDevice) {
        log(LogLevel::info, "audio: no sound device wanted, running silent");
        return std::make_unique<NullAudio>();
    }
    if (auto openAl = OpenAlAudio::open()) return openAl;
    log(LogLevel::warn, "audio: no sound device could be opened, running silent");
    return std::make_unique<NullAudio>();
}

PhysicsFactory physicsFactory() {
    return &createBulletPhysics;
}

}  // namespace kv
