/*
 * Builds the run's platform in one of two forms: headless, with a fixed frame length and silent
 * audio, or an SDL window with measured frames and a sound device if one opens. Both pair a
 * platform with a Services object, which makes the input, controls, audio and desktop services the
 * game's current ones and withdraws them when it is destroyed. Once created, the set-up is
 * attached to the engine, which adds the systems in their turn order; after that it is asked for a
 * duration before each frame.
 */
#include "app/platform_setup.h"

#include <cstdio>
#include <future>

#include "app/command_line.h"
#include "app/config.h"
#include "app/dialog_text.h"
#include "app/player_controls.h"
#include "app/save_watch.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio.h"
#include "platform/audio/openal/openal_audio.h"
#include "platform/core/log.h"
#include "platform/core/startup_timeline.h"
#include "platform/engine/engine.h"
#include "platform/input/controls.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/bullet/bullet_physics.h"
#include "platform/services/sim/advert_overlay.h"
#include "platform/services/sim/desktop_device.h"
#include "platform/services/sim/desktop_share.h"
#include "platform/services/sim/notice.h"
#include "platform/services/sim/sim_ad_network.h"
#include "platform/services/sim/sim_analytics.h"
#include "platform/services/sim/sim_settings.h"
#include "platform/services/sim/sim_video_ads.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"
#include "platform/window/headless/headless_platform.h"
#include "platform/window/sdl/sdl_platform.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// How the desktop's simulated services behave, from the config. Only a windowed run starts the
// desktop's opener; a headless one records what it would have opened.
struct SimServiceSettings {
    kv::SimAdvertSettings adverts;
    kv::SimDeviceSettings device;
};

SimServiceSettings simServiceSettings(const Config& config, const fs::path& dataFolder,
                                      bool windowed) {
    const AdvertsConfig& adverts = config.adverts;
    SimServiceSettings settings;
    // Any mode but simulated counts as not enabled, among them the off that a replay forces.
    settings.adverts.enabled = adverts.mode == AdvertMode::simulated;
    settings.adverts.loadSeconds = adverts.loadSeconds;
    settings.adverts.fill = adverts.fill;
    settings.adverts.closeDelaySeconds = adverts.interstitialCloseSeconds;
    settings.adverts.videoSeconds = adverts.videoSeconds;
    settings.adverts.videoResult = adverts.videoResult;
    settings.adverts.storePage = config.links.storePage;
    settings.device.online = config.device.online;
    settings.device.startOpener = windowed;
    settings.device.dataFolder = dataFolder;
    return settings;
}

// The desktop's simulated services, current from construction to destruction:
// the advert network, the video adverts and their overlay, the device, analytics
// and sharing. The analytics database is only opened when analytics is enabled;
// otherwise the built-in off service stays current.
class DesktopServices {
  public:
    // The members are made in the order they are declared, and the order matters: device_,
    // adNetwork_ and videoAds_ read settings_, share_ takes device_ and notice_, and overlay_
    // takes both advert services. The body makes the services current only once all of them exist.
    DesktopServices(const Config& config, const fs::path& dataFolder, bool windowed)
        : settings_(simServiceSettings(config, dataFolder, windowed)),
          device_(settings_.device),
          eventLog_(config.analytics.enabled
                        ? std::make_unique<kv::SimAnalytics>(dataFolder / "analytics.db")
                        : nullptr),
          share_(device_, notice_),
          adNetwork_(settings_.adverts),
          videoAds_(settings_.adverts),
          overlay_(adNetwork_, videoAds_) {
        device_.reportTo(&notice_);
        kv::setDevice(&device_);
        kv::setAnalytics(eventLog_.get());
        kv::setShare(&share_);
        kv::setAdNetwork(&adNetwork_);
        kv::setVideoAds(&videoAds_);
    }
    ~DesktopServices() {
        kv::setVideoAds(nullptr);
        kv::setAdNetwork(nullptr);
        kv::setShare(nullptr);
        kv::setAnalytics(nullptr);
        kv::setDevice(nullptr);
        // notice_ is declared after device_ and so is destroyed before it; the device must not be
        // left holding a pointer to it.
        device_.reportTo(nullptr);
    }
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // The last pointer is null when analytics is disabled. The pointers are good only while this
    // object lives.
    ScriptServices scriptServices() { return {&overlay_, &device_, eventLog_.get()}; }
    kv::Notice& notice() { return notice_; }
    kv::AdvertOverlay& overlay() { return overlay_; }

  private:
    SimServiceSettings settings_;
    kv::DesktopDevice device_;
    std::unique_ptr<kv::SimAnalytics> eventLog_;
    kv::Notice notice_{"ShareNotice"};
    kv::DesktopShare share_;
    kv::SimAdNetwork adNetwork_;
    kv::SimVideoAds videoAds_;
    kv::AdvertOverlay overlay_;
};

// What both set-ups share. Systems take their turns in this order: the platform
// (events in, then drawing), the ride recorder or player, pointer routing, the adverts over the
// game, the share notice, the saved keys' retries and their notice, the listener, and input ageing
// last. The platform outlives the engine, so the scene's sound sources and meshes are released
// while audio and GL still exist. `audio` is the sound backend chosen for the run.
class Services {
  public:
    Services(const Config& config, const fs::path& dataFolder, bool windowed,
             std::unique_ptr<kv::Audio> audio)
        : controls_(config.controls),
          audio_(std::move(audio)),
          desktop_(config, dataFolder, windowed) {
        kv::markStartup("audio and desktop services");
        const fs::path controlsFile = playerControlsFile(dataFolder);
        controls_.setBindings(loadPlayerControls(controlsFile, config.controls));
        // Set after the player's bindings are loaded, so loading them cannot write the file back.
        // The path is captured by value because the local is gone by the time a control changes.
        controls_.setChangeListener([controlsFile](const kv::Controls& changed) {
            // A failed save stops here with a warning, so it does not reach the code that changed
            // the control.
            try {
                savePlayerControls(controlsFile, changed);
            } catch (const std::runtime_error& e) {
                kv::log(kv::LogLevel::warn, "{}; the controls last until the game ends", e.what());
            }
        });
        kv::setInput(&input_);
        kv::setControls(&controls_);
        kv::setAudio(audio_.get());
        audio_->setMasterVolume(float(config.audio.masterVolume));
    }
    // Withdraws the three before their members are destroyed, so the game is not left with a
    // pointer to a dead object. The desktop services withdraw themselves when desktop_ is
    // destroyed, after this body.
    ~Services() {
        kv::setAudio(nullptr);
        kv::setControls(nullptr);
        kv::setInput(nullptr);
    }
    void addSystems(kv::Engine& engine, kv::EngineSystem& platform, kv::EngineSystem* rideInput) {
        // The list is the turn order, so a new system belongs where its turn falls, not simply at
        // the end. A null rideInput is skipped.
        for (kv::EngineSystem* s : std::initializer_list<kv::EngineSystem*>{
                 &platform, rideInput, &ui_, &desktop_.overlay(), &desktop_.notice(), &saveWatch_,
                 &saveNotice_, &audioSystem_, &inputSystem_})
            if (s) engine.addSystem(s);
    }
    kv::ui::UiSystem& ui() { return ui_; }
    DesktopServices& desktop() { return desktop_; }

  private:
    kv::Input input_;
    kv::Controls controls_;
    std::unique_ptr<kv::Audio> audio_;
    DesktopServices desktop_;
    kv::ui::UiSystem ui_;
    kv::Notice saveNotice_{"SaveNotice", 1};  // a row above the share notice
    // Takes the current key store as it is made, so kv::setStore has to come before the platform
    // is created. It also takes saveNotice_, which must stay declared above it.
    SaveWatch saveWatch_{kv::store(), saveNotice_};
    kv::AudioSystem audioSystem_;
    kv::InputSystem inputSystem_;
};

// A run without window or sound device, where each frame lasts options.frameSeconds whatever the
// clock says. It never asks to quit, so the frames end by the script, a replay's end, --frames or
// the device's own quit request. The first frame counts as shown at once, so a start-up report
// does not wait for a screen.
class HeadlessSetup : public PlatformSetup {
  public:
    HeadlessSetup(const Options& options, const Config& config, const fs::path& dataFolder)
        : frameSeconds_(options.frameSeconds),
          services_(config, dataFolder, false, createAudio(false)) {
        // Joined here rather than in the initialisers because the UI system lives in services_,
        // which is made after platform_.
        platform_.setUiSystem(&services_.ui());
    }
    void attach(kv::Engine& engine, kv::EngineSystem* rideInput) override {
        services_.addSystems(engine, platform_, rideInput);
    }
    const kv::ui::UiSystem& pointers() override { return services_.ui(); }
    ScriptServices scriptServices() override { return services_.desktop().scriptServices(); }
    std::string glRenderer() const override { return {}; }
    bool quitRequested() const override { return false; }
    bool firstFrameShown() const override { return true; }
    float nextFrameDuration(const kv::GameTime&) override { return frameSeconds_; }
    void showFatalError(const std::string& message) override {
        std::fprintf(stderr, "%s\n", message.c_str());
    }

  private:
    float frameSeconds_;
    kv::HeadlessPlatform platform_;
    Services services_;
};

// Narrow enough for a message box to fit a small screen.
constexpr std::size_t dialogColumns = 80;

class WindowedSetup : public PlatformSetup {
  public:
    // The member order gives the overlap: the sound device starts opening, the window is made
    // meanwhile, and get() then waits for the sound if it is not ready, rethrowing any error from
    // its thread. If the window cannot be made, destroying the future still waits for that thread
    // before the error goes on.
    WindowedSetup(const Options& options, const Config& config, const fs::path& dataFolder)
        : audioOpening_(std::async(std::launch::async,
                                   [] {
                                       auto audio = createAudio(true);
                                       kv::markStartup("sound device (on its own thread)");
                                       return audio;
                                   })),
          platform_(windowSettings(options, config)),
          services_(config, dataFolder, true, audioOpening_.get()) {
        platform_.setUiSystem(&services_.ui());
    }
    void attach(kv::Engine& engine, kv::EngineSystem* rideInput) override {
        services_.addSystems(engine, platform_, rideInput);
        platform_.takeFrameSeconds();  // the first frame counts from here
    }
    const kv::ui::UiSystem& pointers() override { return services_.ui(); }
    ScriptServices scriptServices() override { return services_.desktop().scriptServices(); }
    std::string glRenderer() const override { return platform_.glRenderer(); }
    bool quitRequested() const override { return platform_.quitRequested(); }
    bool firstFrameShown() const override { return platform_.frameShown(); }
    // The platform sleeps out the frame cap after drawing; this is the whole frame.
    float nextFrameDuration(const kv::GameTime&) override { return platform_.takeFrameSeconds(); }
    // The terminal gets the message with its lines as they are; just the dialog needs them broken.
    void showFatalError(const std::string& message) override {
        std::fprintf(stderr, "%s\n", message.c_str());
        platform_.showErrorDialog("Korvane", wrapForDialog(message, dialogColumns));
    }

  private:
    static kv::WindowSettings windowSettings(const Options& options, const Config& config) {
        kv::WindowSettings settings;
        settings.width = config.window.width;
        settings.height = config.window.height;
        // options.windowed wins over both the config and options.fullscreen: with all three set,
        // the game opens in a window.
        settings.fullScreen = (config.window.fullscreen || options.fullscreen) && !options.windowed;
        return settings;
    }
    // The sound device opens on a thread of its own while the window and its GL start.
    std::future<std::unique_ptr<kv::Audio>> audioOpening_;
    // Declared between the other two on purpose: after audioOpening_, so the sound is already
    // opening when the window starts, and before services_, so the window and its GL are destroyed
    // after the services.
    kv::SdlPlatform platform_;
    Services services_;
};

}  // namespace

std::unique_ptr<PlatformSetup> PlatformSetup::create(const Options& options, const Config& config,
                                                     const fs::path& dataFolder) {
    if (options.headless) return std::make_unique<HeadlessSetup>(options, config, dataFolder);
    return std::make_unique<WindowedSetup>(options, config, dataFolder);
}

// Never gives null: when no device is wanted or none opens, the silent NullAudio takes its place,
// so callers use the result untested. WindowedSetup calls this on a second thread, so whatever is
// added here must bear running beside the window's start-up.
std::unique_ptr<kv::Audio> createAudio(bool withDevice) {
    if (!withDevice) {
        kv::log(kv::LogLevel::info, "audio: no sound device wanted, running silent");
        return std::make_unique<kv::NullAudio>();
    }
    if (auto openAl = kv::OpenAlAudio::open()) return openAl;
    kv::log(kv::LogLevel::warn, "audio: no sound device could be opened, running silent");
    return std::make_unique<kv::NullAudio>();
}

// For an error with no PlatformSetup to show it. It wraps the text as the windowed dialog does,
// but does not print it to stderr itself.
void showFatalErrorWithoutWindow(const std::string& message) {
    kv::SdlPlatform::showErrorDialogWithoutWindow("Korvane", wrapForDialog(message, dialogColumns));
}

std::unique_ptr<kv::KeyStore> openKeyStore(const fs::path& file) {
    return kv::SqliteStore::open(file);
}

// Gives the function itself; no physics world is made here.
kv::PhysicsFactory physicsFactory() {
    return &kv::createBulletPhysics;
}

}  // namespace korvane
