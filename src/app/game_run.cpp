#include "app/game_run.h"

#include <cstdio>

#include "app/app.h"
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

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Looked for only when --assets or --config leaves it to the game.
GameFiles gameFiles(const fs::path& sourceTree) {
    return findGameFiles(runningExecutable(), sourceTree);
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
Config loadRunConfig(const Options& options, const fs::path& sourceTree) {
    Config config =
        loadConfig(options.config ? fs::path(*options.config) : gameFiles(sourceTree).config());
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
std::string assetsFolder(const Options& options, const fs::path& sourceTree) {
    const std::string assets =
        options.assets ? *options.assets : gameFiles(sourceTree).assets().string();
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

}  // namespace

// The run's state, made in the order the run needs it and undone the other way round: the
// engine before the platform, the platform before the saved keys, the lock of the data folder
// last but the folder itself.
struct GameRun::State {
    State(const Options& options, const fs::path& sourceTree);
    // Whether the run goes on once this frame ran.
    bool step();

    const Options options;
    const Config config;
    std::optional<Ride> ride;  // handed to the ride keeping
    std::optional<ScratchDataFolder> scratch;
    std::optional<DataFolderLock> lock;
    fs::path dataFolder;
    std::optional<ScriptRunner> script;
    std::unique_ptr<kv::KeyStore> savedKeys;
    std::unique_ptr<PlatformSetup> platform;
    std::string assets;
    std::optional<kv::Engine> engine;
    std::optional<RideKeeping> rides;
    std::optional<BestRideGhost> ghost;

    long frames = 0;
    int status = 0;  // 1 once the script failed
    bool reported = false;
    bool over = false;
};

GameRun::State::State(const Options& givenOptions, const fs::path& sourceTree)
    : options(givenOptions), config(loadRunConfig(options, sourceTree)) {
    if (options.replay) ride = readRideFile(*options.replay);
    dataFolder = openDataFolder(options, ride.has_value(), scratch, lock);
    script = loadScript(options, dataFolder);
    kv::markStartup("data folder and log");

    savedKeys = openSavedKeys(dataFolder, ride);

    platform = PlatformSetup::create(options, config, dataFolder);
    useStartingQuality(platform->glRenderer());
    kv::markStartup("platform and services");
    assets = assetsFolder(options, sourceTree);
    engine.emplace(assets, physicsFactory());
    kv::markStartup("engine");
    engine->time().targetFrameRate = config.window.targetFps;

    rides.emplace(options, *platform, dataFolder, assets, std::move(ride));
    platform->attach(*engine, rides->input());
    ghost.emplace(*engine, rides->bestRides(), dataFolder);
    if (script) script->useServices(platform->scriptServices());

    loadFirstScene(*engine, *platform, options, rides->player());
}

// The start-up report is printed once the first frame is on the screen, or at the end if it
// never was.
bool GameRun::State::step() {
    if (platform->quitRequested() || kv::device().quitRequested()) return false;
    if (script) {
        const auto state = script->beforeFrame(*engine);
        if (state == ScriptRunner::State::finished) return false;
        if (state == ScriptRunner::State::failed) {
            std::fprintf(stderr, "script failed: %s\n", script->failure().c_str());
            status = 1;
            return false;
        }
    }
    RidePlayer* player = rides->player();
    if (player && player->done()) return false;
    // A replay runs each frame for its recorded duration; the clock still paces a window.
    const float measured = platform->nextFrameDuration(engine->time());
    engine->runFrame(player ? player->nextFrameSeconds() : measured);
    if (engine->time().frame == 1) kv::markStartup("first frame run");
    if (options.startupReport && !reported && platform->firstFrameShown()) {
        std::printf("%s", currentStartupReport().c_str());
        reported = true;
    }
    return !(options.frames && ++frames >= *options.frames);
}

GameRun::GameRun(const Options& options, const fs::path& sourceTree)
    : state_(std::make_unique<State>(options, sourceTree)) {}

GameRun::~GameRun() = default;

bool GameRun::runFrame() {
    if (!state_->over) state_->over = !state_->step();
    return !state_->over;
}

int GameRun::finish() {
    State& run = *state_;
    if (run.options.startupReport && !run.reported)
        std::printf("%s", currentStartupReport().c_str());
    const int status = run.rides->finish(run.status);
    kv::setStore(nullptr);
    return status;
}

}  // namespace korvane
