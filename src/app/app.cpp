#include "app/app.h"

#include <cstdio>

#include "ads/ads_manager.h"
#include "app/command_line.h"
#include "app/config.h"
#include "app/data_folder.h"
#include "app/data_folder_lock.h"
#include "app/data_folder_temporaries.h"
#include "app/game_files.h"
#include "app/platform_setup.h"
#include "app/ride/best_rides.h"
#include "app/ride/ghost_setting_file.h"
#include "app/ride/ride_file.h"
#include "app/ride/ride_ghost.h"
#include "app/ride/ride_player.h"
#include "app/ride/ride_recorder.h"
#include "app/ride/won_medals.h"
#include "app/script/script.h"
#include "app/startup_report.h"
#include "menu/menu_links.h"
#include "platform/core/current.h"
#include "platform/core/input_file.h"
#include "platform/core/log.h"
#include "platform/core/startup_timeline.h"
#include "platform/engine/engine.h"
#include "platform/render/render_scene.h"
#include "platform/scene/scene_error.h"
#include "platform/services/device.h"
#include "platform/store/store.h"
#include "state/ghost_setting.h"
#include "state/level_medals.h"
#include "state/quality_choice.h"
#include "state/ride_times.h"
#include "state/saved_keys.h"
#include "util/share_screenshot.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Looked for only when --assets or --config leaves it to the game.
GameFiles gameFiles() {
    return findGameFiles(runningExecutable(), KORVANE_SOURCE_DIR);
}

// Far above any real script (the test scripts are a few KB together).
constexpr std::size_t maxScriptBytes = 1024 * 1024;

std::optional<ScriptRunner> loadScript(const Options& options,
                                       const std::filesystem::path& dataFolder) {
    if (!options.script) return std::nullopt;
    const kv::InputFile text = kv::readInputFile(*options.script, maxScriptBytes);
    if (text.problem == kv::InputFile::Problem::cannotOpen)
        throw ScriptError("cannot read the script " + *options.script);
    if (text.problem == kv::InputFile::Problem::tooLarge)
        throw ScriptError(*options.script + ": " + kv::tooLargeText(maxScriptBytes, "a script"));
    return ScriptRunner(parseScript(text.bytes, *options.script), *options.script, dataFolder);
}

// The saved keys a ride was ridden with, so the level scene sets up the same level, rider and bike.
void writeRideKeys(const Ride& ride) {
    kv::store().setInt(keys::levelNumber, ride.level);
    kv::store().setInt(keys::selectedHero, ride.hero);
    kv::store().setInt(keys::selectedBike, ride.bike);
}

// Makes `service` the game's current one while it lasts, and puts the stand-in back at its
// end, even one by an error: the kept best rides as the game's times, the player's ghost switch.
template <class Service, void (*set)(Service*)>
class CurrentWhileAlive {
  public:
    explicit CurrentWhileAlive(Service& service) { set(&service); }
    ~CurrentWhileAlive() { set(nullptr); }
    CurrentWhileAlive(const CurrentWhileAlive&) = delete;
    CurrentWhileAlive& operator=(const CurrentWhileAlive&) = delete;
};

// 0 when the replay reached the finish as the recording did, else 1.
int replayStatus(const RidePlayer& player) {
    std::printf("%s\n", replayReport(player).c_str());
    // A replay stopped early (--frames, the window closed) never reached the recorded end.
    if (player.done() && player.endStateHash() != player.ride().endStateHash) {
        std::fprintf(stderr,
                     "korvane: the replay did not end in the recorded state: the ride was not "
                     "reproduced\n");
        return 1;
    }
    return player.outcome() == RideOutcome::finished ? 0 : 1;
}

// The config the run is played with, and the deployment values in it handed to the game.
Config loadRunConfig(const Options& options) {
    Config config = loadConfig(options.config ? fs::path(*options.config) : gameFiles().config());
    // A replay shows no adverts: they come and go by the clock, not by the ride, and one up
    // at the ride's pause would hold frames the ride was ridden in.
    if (options.replay) config.adverts.mode = AdvertMode::off;
    handDeploymentValuesToTheGame(config);
    kv::markStartup("command line and config");
    return config;
}

// The folder the saved keys, the best rides and the log are kept in, locked for this game (before
// anything in it is touched, the log above all); the log goes there from now on, and what writes a
// killed game left unfinished is cleared away. A replay keeps its saved keys apart from the
// player's, in `scratch`, unless told where.
fs::path openDataFolder(const Options& options, bool replay,
                        std::optional<ScratchDataFolder>& scratch,
                        std::optional<DataFolderLock>& lock) {
    if (replay && !options.dataDir) scratch.emplace();
    const fs::path dataFolder = scratch ? scratch->path() : resolveDataFolder(options.dataDir);
    lock.emplace(dataFolder);
    kv::logToFolder(dataFolder.string());
    removeStaleTemporaries(dataFolder);
    return dataFolder;
}

// The saved keys of the data folder, the game's from here on; a replay's hold the level, rider and
// bike it was ridden with.
std::unique_ptr<kv::KeyStore> openSavedKeys(const fs::path& dataFolder,
                                            const std::optional<Ride>& ride) {
    auto savedKeys = openKeyStore(dataFolder / "saved-keys.db");
    kv::setStore(savedKeys.get());
    kv::markStartup("saved keys open");
    if (ride) writeRideKeys(*ride);
    return savedKeys;
}

// The render quality the player chose, or the one the GL is good for.
void useStartingQuality(const std::string& glRenderer) {
    kv::RenderScene::current().setQuality(startingQuality(kv::store(), glRenderer));
    kv::log(kv::LogLevel::info, "render quality: {}",
            kv::qualityName(kv::RenderScene::current().quality()));
}

// The assets folder the engine loads from: --assets, or the game's own.
std::string assetsFolder(const Options& options) {
    const std::string assets = options.assets.value_or(gameFiles().assets().string());
    kv::log(kv::LogLevel::info, "assets: {}", assets);
    return assets;
}

// The kept best rides and medals won, the game's times and medals while they last, and what takes
// the run's input: the recorder of the rides played, or the player of a replay. Every win is
// recorded, so the fastest of each level and its best medal are kept; a replay rides no win of
// its own.
class RideKeeping {
  public:
    RideKeeping(const Options& options, PlatformSetup& platform, const fs::path& dataFolder,
                const fs::path& assets, std::optional<Ride> ride)
        : bestRides_(dataFolder),
          currentTimes_(bestRides_),
          medals_(bestRides_, assets / "rides"),
          currentMedals_(medals_) {
        if (!ride) {
            std::optional<fs::path> rideFile;
            if (options.record) rideFile = *options.record;
            recorder_.emplace(rideFile, platform.pointers(), [this](const LevelWin& won) {
                medals_.offerWin(won);
                bestRides_.offerWin(won);
            });
        } else {
            player_.emplace(std::move(*ride), platform.pointers());
        }
    }

    const BestRides& bestRides() const { return bestRides_; }
    // The recorder or the player, fed the frame's input right after the platform.
    kv::EngineSystem* input() {
        if (recorder_) return &*recorder_;
        return &*player_;
    }
    // Null unless the run is a replay.
    RidePlayer* player() { return player_ ? &*player_ : nullptr; }

    // The run's status once its frames are over: a ride that could not be written fails a played
    // run, and a replay's status says whether it ended as it was recorded.
    int finish(int status) {
        if (recorder_) {
            if (const std::string failures = recorder_->finishRun(); !failures.empty()) {
                std::fprintf(stderr, "korvane: %s", failures.c_str());
                status = status ? status : 1;
            }
        }
        if (player_) status = replayStatus(*player_);
        return status;
    }

  private:
    BestRides bestRides_;
    const CurrentWhileAlive<RideTimes, setRideTimes> currentTimes_;
    WonMedals medals_;
    const CurrentWhileAlive<LevelMedals, setLevelMedals> currentMedals_;
    std::optional<RideRecorder> recorder_;
    std::optional<RidePlayer> player_;
};

// The best ride's ghost, behind the player's switch (the game's while it lasts). It rides every
// level that has one, replays too (with --data-dir).
class BestRideGhost {
  public:
    BestRideGhost(kv::Engine& engine, const BestRides& bestRides, const fs::path& dataFolder)
        : ghostSwitch_(dataFolder),
          currentGhostSwitch_(ghostSwitch_),
          ghost_(bestRides, ghostSwitch_) {
        engine.addSystem(&ghost_);
    }

  private:
    GhostSettingFile ghostSwitch_;
    const CurrentWhileAlive<GhostSetting, setGhostSetting> currentGhostSwitch_;
    RideGhost ghost_;
};

// A replay starts in the level scene at its recorded pace; a run in --scene or the first scene.
// A scene that cannot be loaded is shown to the player before it ends the run.
void loadFirstScene(kv::Engine& engine, PlatformSetup& platform, const Options& options,
                    const RidePlayer* player) {
    if (player) engine.time().timeScale = player->ride().timeScale;
    const std::string firstScene =
        player ? "Main" : options.scene.value_or(engine.world().sceneList().front());
    try {
        engine.world().loadSceneNow(firstScene);
        kv::markStartup("first scene built");
    } catch (const kv::SceneError& e) {
        platform.showFatalError(std::string("The scene could not be loaded.\n\n") + e.what());
        throw;
    }
}

// Runs frames until the player quits, the script or the replay is over, or --frames ran out;
// returns 1 when the script failed, else 0. The start-up report is printed once the first frame
// is on the screen, or at the end if it never was.
int runFrames(kv::Engine& engine, PlatformSetup& platform, const Options& options,
              std::optional<ScriptRunner>& script, RidePlayer* player) {
    long frames = 0;
    int status = 0;
    bool reported = false;
    while (!platform.quitRequested() && !kv::device().quitRequested()) {
        if (script) {
            const auto state = script->beforeFrame(engine);
            if (state == ScriptRunner::State::finished) break;
            if (state == ScriptRunner::State::failed) {
                std::fprintf(stderr, "script failed: %s\n", script->failure().c_str());
                status = 1;
                break;
            }
        }
        if (player && player->done()) break;
        // A replay runs each frame for its recorded duration; the clock still paces a window.
        const float measured = platform.nextFrameDuration(engine.time());
        engine.runFrame(player ? player->nextFrameSeconds() : measured);
        if (engine.time().frame == 1) kv::markStartup("first frame run");
        if (options.startupReport && !reported && platform.firstFrameShown()) {
            std::printf("%s", currentStartupReport().c_str());
            reported = true;
        }
        if (options.frames && ++frames >= *options.frames) break;
    }
    if (options.startupReport && !reported) std::printf("%s", currentStartupReport().c_str());
    return status;
}

int run(const Options& options) {
    const Config config = loadRunConfig(options);
    std::optional<Ride> ride;
    if (options.replay) ride = readRideFile(*options.replay);
    std::optional<ScratchDataFolder> scratch;
    std::optional<DataFolderLock> lock;
    const fs::path dataFolder = openDataFolder(options, ride.has_value(), scratch, lock);
    auto script = loadScript(options, dataFolder);
    kv::markStartup("data folder and log");

    const auto savedKeys = openSavedKeys(dataFolder, ride);

    auto platform = PlatformSetup::create(options, config, dataFolder);
    useStartingQuality(platform->glRenderer());
    kv::markStartup("platform and services");
    const std::string assets = assetsFolder(options);
    kv::Engine engine(assets, physicsFactory());
    kv::markStartup("engine");
    engine.time().targetFrameRate = config.window.targetFps;

    RideKeeping rides(options, *platform, dataFolder, assets, std::move(ride));
    platform->attach(engine, rides.input());
    const BestRideGhost ghost(engine, rides.bestRides(), dataFolder);
    if (script) script->useServices(platform->scriptServices());

    loadFirstScene(engine, *platform, options, rides.player());
    const int framesStatus = runFrames(engine, *platform, options, script, rides.player());
    const int status = rides.finish(framesStatus);
    kv::setStore(nullptr);
    return status;
}

// 2 for what the player handed the game (a script, the config, a ride file, a data folder another
// game holds), 1 for anything else.
int exitStatusOf(const std::exception& e) {
    const bool players =
        dynamic_cast<const ScriptError*>(&e) || dynamic_cast<const ConfigError*>(&e) ||
        dynamic_cast<const RideFileError*>(&e) || dynamic_cast<const DataFolderInUse*>(&e);
    return players ? 2 : 1;
}

}  // namespace

void handDeploymentValuesToTheGame(const Config& config) {
    Ads_Manager::registrations = {config.adverts.networkAppId, config.adverts.bannerUnitId,
                                  config.adverts.interstitialUnitId, config.adverts.videoGameId};
    Sharescreenshot::storePage = config.links.storePage;
    MenuLinks::storePage = config.links.storePage;
    MenuLinks::developerPage = config.links.developerPage;
    MenuLinks::privacyPage = config.links.privacyPage;
    MenuLinks::otherGames = config.links.otherGames;
}

int runApp(int argc, char** argv) {
    kv::markStartup(startupMain);
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    if (parsed.exitNow) {
        std::fprintf(parsed.exitCode ? stderr : stdout, "%s\n", parsed.message.c_str());
        return parsed.exitCode;
    }
    try {
        return run(parsed.options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        // A scene that cannot load was shown in the game's own window already.
        const bool shown = dynamic_cast<const kv::SceneError*>(&e);
        if (!parsed.options.headless && !shown) showFatalErrorWithoutWindow(e.what());
        return exitStatusOf(e);
    }
}

}  // namespace korvane
