#include "app/app.h"

#include <cstdio>

#include "ads/ads_manager.h"
#include "app/best_rides.h"
#include "app/command_line.h"
#include "app/config.h"
#include "app/data_folder.h"
#include "app/game_files.h"
#include "app/ghost_setting_file.h"
#include "app/platform_setup.h"
#include "app/ride_file.h"
#include "app/ride_ghost.h"
#include "app/ride_player.h"
#include "app/ride_recorder.h"
#include "app/script.h"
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
#include "platform/store/sqlite/sqlite_store.h"
#include "platform/store/store.h"
#include "state/ghost_setting.h"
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

int run(const Options& options) {
    Config config = loadConfig(options.config ? fs::path(*options.config) : gameFiles().config());
    // A replay shows no adverts: they come and go by the clock, not by the ride, and one up
    // at the ride's pause would hold frames the ride was ridden in.
    if (options.replay) config.adverts.mode = AdvertMode::off;
    handDeploymentValuesToTheGame(config);
    kv::markStartup("command line and config");
    std::optional<Ride> ride;
    if (options.replay) ride = readRideFile(*options.replay);
    // A replay keeps its saved keys apart from the player's unless told where.
    std::optional<ScratchDataFolder> scratch;
    if (ride && !options.dataDir) scratch.emplace();
    const auto dataFolder = scratch ? scratch->path() : resolveDataFolder(options.dataDir);
    kv::logToFolder(dataFolder.string());
    auto script = loadScript(options, dataFolder);
    kv::markStartup("data folder and log");

    auto savedKeys = kv::SqliteStore::open(dataFolder / "saved-keys.db");
    kv::setStore(savedKeys.get());
    kv::markStartup("saved keys open");
    if (ride) writeRideKeys(*ride);

    auto platform = PlatformSetup::create(options, config, dataFolder);
    kv::RenderScene::current().setQuality(startingQuality(kv::store(), platform->glRenderer()));
    kv::log(kv::LogLevel::info, "render quality: {}",
            kv::qualityName(kv::RenderScene::current().quality()));
    kv::markStartup("platform and services");
    const std::string assets = options.assets.value_or(gameFiles().assets().string());
    kv::log(kv::LogLevel::info, "assets: {}", assets);
    kv::Engine engine(assets, physicsFactory());
    kv::markStartup("engine");
    engine.time().targetFrameRate = config.window.targetFps;
    // Every win is recorded, so the fastest of each level is kept; a replay rides no win of its
    // own.
    BestRides bestRides(dataFolder);
    const CurrentWhileAlive<RideTimes, setRideTimes> currentTimes(bestRides);
    std::optional<RideRecorder> recorder;
    if (!ride) {
        std::optional<fs::path> rideFile;
        if (options.record) rideFile = *options.record;
        recorder.emplace(rideFile, platform->pointers(),
                         [&bestRides](const LevelWin& won) { bestRides.offerWin(won); });
    }
    std::optional<RidePlayer> player;
    if (ride) player.emplace(std::move(*ride), platform->pointers());
    platform->attach(engine, recorder ? static_cast<kv::EngineSystem*>(&*recorder)
                             : player ? static_cast<kv::EngineSystem*>(&*player)
                                      : nullptr);
    // The best ride's ghost rides every level that has one, replays too (with --data-dir).
    GhostSettingFile ghostSwitch(dataFolder);
    const CurrentWhileAlive<GhostSetting, setGhostSetting> currentGhostSwitch(ghostSwitch);
    RideGhost ghost(bestRides, ghostSwitch);
    engine.addSystem(&ghost);
    if (script) script->useServices(platform->scriptServices());

    if (player) engine.time().timeScale = player->ride().timeScale;
    const std::string firstScene =
        player ? "Main" : options.scene.value_or(engine.world().sceneList().front());
    try {
        engine.world().loadSceneNow(firstScene);
        kv::markStartup("first scene built");
    } catch (const kv::SceneError& e) {
        platform->showFatalError(std::string("The scene could not be loaded.\n\n") + e.what());
        throw;
    }

    long frames = 0;
    int status = 0;
    bool reported = false;  // the start-up report, once the first frame is on the screen
    while (!platform->quitRequested() && !kv::device().quitRequested()) {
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
        const float measured = platform->nextFrameDuration(engine.time());
        engine.runFrame(player ? player->nextFrameSeconds() : measured);
        if (engine.time().frame == 1) kv::markStartup("first frame run");
        if (options.startupReport && !reported && platform->firstFrameShown()) {
            std::printf("%s", currentStartupReport().c_str());
            reported = true;
        }
        if (options.frames && ++frames >= *options.frames) break;
    }
    if (options.startupReport && !reported) std::printf("%s", currentStartupReport().c_str());
    if (recorder) {
        if (const std::string failures = recorder->finishRun(); !failures.empty()) {
            std::fprintf(stderr, "korvane: %s", failures.c_str());
            status = status ? status : 1;
        }
    }
    if (player) status = replayStatus(*player);
    kv::setStore(nullptr);
    return status;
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
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        return 2;
    } catch (const ConfigError& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        return 2;
    } catch (const RideFileError& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        return 2;
    } catch (const kv::SceneError& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        return 1;
    }
}

}  // namespace korvane
