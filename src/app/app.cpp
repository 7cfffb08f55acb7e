#include "app/app.h"

#include <cstdio>

#include "ads/ads_manager.h"
#include "app/command_line.h"
#include "app/config.h"
#include "app/data_folder.h"
#include "app/platform_setup.h"
#include "app/script.h"
#include "menu/menu_links.h"
#include "platform/core/current.h"
#include "platform/core/input_file.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_error.h"
#include "platform/services/device.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "platform/store/store.h"
#include "util/share_screenshot.h"

namespace kv {
namespace {

std::string defaultAssets() {
    return std::string(KORVANE_SOURCE_DIR) + "/assets";
}
std::string defaultConfig() {
    return std::string(KORVANE_SOURCE_DIR) + "/config/korvane.toml";
}

// The deployment values the game's behaviours take from the app: the advert
// registrations, the store page the share text names and the addresses the menu opens.
void handDeploymentValuesToTheGame(const Config& config) {
    Ads_Manager::registrations = {config.adverts.networkAppId, config.adverts.bannerUnitId,
                                  config.adverts.interstitialUnitId, config.adverts.videoGameId};
    Sharescreenshot::storePage = config.links.storePage;
    MenuLinks::storePage = config.links.storePage;
    MenuLinks::developerPage = config.links.developerPage;
    MenuLinks::privacyPage = config.links.privacyPage;
    MenuLinks::otherGames = config.links.otherGames;
}

// Far above any real script (the test scripts are a few KB together).
constexpr std::size_t kMaxScriptBytes = 1024 * 1024;

std::optional<ScriptRunner> loadScript(const Options& options,
                                       const std::filesystem::path& dataFolder) {
    if (!options.script) return std::nullopt;
    const InputFile text = readInputFile(*options.script, kMaxScriptBytes);
    if (text.problem == InputFile::Problem::cannotOpen)
        throw ScriptError("cannot read the script " + *options.script);
    if (text.problem == InputFile::Problem::tooLarge)
        throw ScriptError(*options.script + ": " + tooLargeText(kMaxScriptBytes, "a script"));
    return ScriptRunner(parseScript(text.bytes, *options.script), *options.script, dataFolder);
}

int run(const Options& options) {
    const Config config = loadConfig(options.config.value_or(defaultConfig()));
    handDeploymentValuesToTheGame(config);
    const auto dataFolder = resolveDataFolder(options.dataDir);
    logToFolder(dataFolder.string());
    auto script = loadScript(options, dataFolder);

    auto savedKeys = SqliteStore::open(dataFolder / "saved-keys.db");
    setStore(savedKeys.get());

    auto platform = PlatformSetup::create(options, config, dataFolder);
    Engine engine(options.assets.value_or(defaultAssets()), physicsFactory());
    engine.time().targetFrameRate = config.window.targetFps;
    platform->attach(engine);
    if (script) script->useServices(platform->scriptServices());

    const std::string firstScene = options.scene.value_or(engine.world().sceneList().front());
    try {
        engine.world().loadSceneNow(firstScene);
    } catch (const SceneError& e) {
        platform->showFatalError(std::string("The scene could not be loaded.\n\n") + e.what());
        throw;
    }

    long frames = 0;
    int status = 0;
    while (!platform->quitRequested() && !device().quitRequested()) {
        if (script) {
            const auto state = script->beforeFrame(engine);
            if (state == ScriptRunner::State::finished) break;
            if (state == ScriptRunner::State::failed) {
                std::fprintf(stderr, "script failed: %s\n", script->failure().c_str());
                status = 1;
                break;
            }
        }
        engine.runFrame(platform->nextFrameDuration(engine.time()));
        if (options.frames && ++frames >= *options.frames) break;
    }
    setStore(nullptr);
    return status;
}

}  // namespace

int runApp(int argc, char** argv) {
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
    } catch (const SceneError& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane: %s\n", e.what());
        return 1;
    }
}

}  // namespace kv
