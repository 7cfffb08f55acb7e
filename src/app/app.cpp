/*
 * Takes the game from its command line to a process exit status. runApp parses the arguments, then
 * either prints a message and leaves or steps a GameRun until a frame returns false. An exception
 * from the run ends in reportFailedRun, which tells the player and turns the exception's type into
 * the status. Separately, handDeploymentValuesToTheGame copies config values into static members
 * that the game's behaviours read.
 */
#include "app/app.h"

#include <cstdio>

#include "ads/ads_manager.h"
#include "app/command_line.h"
#include "app/config.h"
#include "app/data_folder_lock.h"
#include "app/game_run.h"
#include "app/platform_setup.h"
#include "app/ride/ride_file.h"
#include "app/script/script.h"
#include "app/startup_report.h"
#include "menu/menu_links.h"
#include "platform/core/startup_timeline.h"
#include "platform/scene/scene_error.h"
#include "util/share_screenshot.h"

namespace korvane {
namespace {

int run(const Options& options, const std::filesystem::path& sourceTree) {
    GameRun run(options, sourceTree);
    while (run.runFrame()) {
    }
    return run.finish();
}

// 2 for what the player handed the game (a script, the config, a ride file, a data folder another
// game holds), 1 for anything else.
int exitStatusOf(const std::exception& e) {
    // A pointer dynamic_cast gives null for another type instead of throwing, so an exception not
    // listed here ends with 1.
    const bool players =
        dynamic_cast<const ScriptError*>(&e) || dynamic_cast<const ConfigError*>(&e) ||
        dynamic_cast<const RideFileError*>(&e) || dynamic_cast<const DataFolderInUse*>(&e);
    return players ? 2 : 1;
}

}  // namespace

void handDeploymentValuesToTheGame(const Config& config) {
    // Filled by position: the order must follow the fields of Registrations, and since all four
    // are strings a swap would still compile.
    Ads_Manager::registrations = {config.adverts.networkAppId, config.adverts.bannerUnitId,
                                  config.adverts.interstitialUnitId, config.adverts.videoGameId};
    Sharescreenshot::storePage = config.links.storePage;
    MenuLinks::storePage = config.links.storePage;
    MenuLinks::developerPage = config.links.developerPage;
    MenuLinks::privacyPage = config.links.privacyPage;
    MenuLinks::otherGames = config.links.otherGames;
}

int runApp(int argc, char** argv, const std::filesystem::path& sourceTree) {
    kv::markStartup(startupMain);
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    if (parsed.exitNow) {
        std::fprintf(parsed.exitCode ? stderr : stdout, "%s\n", parsed.message.c_str());
        return parsed.exitCode;
    }
    try {
        // The GameRun lives inside run(), so it is already destroyed when the handler below
        // reports the failure.
        return run(parsed.options, sourceTree);
    } catch (const std::exception& e) {
        return reportFailedRun(e, parsed.options);
    }
}

int reportFailedRun(const std::exception& e, const Options& options) {
    std::fprintf(stderr, "korvane: %s\n", e.what());
    // A scene that cannot load was shown in the game's own window already.
    const bool shown = dynamic_cast<const kv::SceneError*>(&e);
    if (!options.headless && !shown) showFatalErrorWithoutWindow(e.what());
    return exitStatusOf(e);
}

}  // namespace korvane
