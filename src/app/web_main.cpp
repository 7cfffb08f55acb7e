// The game in a browser (the web build's main): the run's frames are handed to the browser's own
// loop, which calls one at each animation frame, for the page's thread must return to the browser
// between frames. Once the run is over the program exits, and the page (web/korvane-page.js)
// shows the game's end. The page calls korvane_pause_ride when its tab is hidden.
// A headless run (a replay or a script, in node or in a page) has nothing to show and nothing to
// wait for: its frames are turned at once, one after the other, as the desktop turns them.
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "app/app.h"
#include "app/command_line.h"
#include "app/game_run.h"
#include "app/startup_report.h"
#include "app/web_data_folder.h"
#include "hud/gui_controller.h"
#include "platform/core/startup_timeline.h"
#include "platform/scene/game_object.h"

namespace {

// Lives until the program exits: the browser's loop holds it, not a frame of main's.
struct WebGame {
    korvane::ParsedCommandLine commandLine;
    std::unique_ptr<korvane::GameRun> run;
};

void endGame(WebGame& game, int status) {
    game.run.reset();
    emscripten_cancel_main_loop();
    korvane::exitOnceDataFolderKept(status);
}

void runFrame(void* state) {
    auto& game = *static_cast<WebGame*>(state);
    try {
        if (game.run->runFrame()) {
            korvane::keepDataFolderBeforeNextFrame();
            return;
        }
        endGame(game, game.run->finish());
    } catch (const std::exception& e) {
        endGame(game, korvane::reportFailedRun(e, game.commandLine.options));
    }
}

// Every frame at once; the data folder is kept in IndexedDB at the end.
void runHeadless(WebGame& game) {
    int status = 0;
    try {
        while (game.run->runFrame()) {
        }
        status = game.run->finish();
    } catch (const std::exception& e) {
        status = korvane::reportFailedRun(e, game.commandLine.options);
    }
    game.run.reset();
    korvane::exitOnceDataFolderKept(status);
}

}  // namespace

// A ride goes to its pause panel, as the pause key takes it there; nothing happens elsewhere.
extern "C" EMSCRIPTEN_KEEPALIVE void korvane_pause_ride() {
    GUIController* gui = GUIController::instance.get();
    if (!gui || !gui->DashboardPanel || !gui->PausePanel) return;
    if (gui->DashboardPanel->activeInHierarchy() && !gui->PausePanel->activeSelf())
        gui->OnButtonPress("Pause");
}

int main(int argc, char** argv) {
    kv::markStartup(korvane::startupMain);
    auto* game = new WebGame{korvane::parseCommandLine(argc, argv), nullptr};
    if (game->commandLine.exitNow) {
        std::fprintf(game->commandLine.exitCode ? stderr : stdout, "%s\n",
                     game->commandLine.message.c_str());
        return game->commandLine.exitCode;
    }
    try {
        // The game's files are those the page's data put in place (--assets, --config).
        game->run = std::make_unique<korvane::GameRun>(game->commandLine.options, "/korvane");
    } catch (const std::exception& e) {
        return korvane::reportFailedRun(e, game->commandLine.options);
    }
    if (game->commandLine.options.headless) {
        runHeadless(*game);
        return 0;
    }
    // The browser paces the frames (0: at its display's rate); main returns into its loop.
    emscripten_set_main_loop_arg(runFrame, game, 0, false);
    // What the start made (the saved keys' first values) is kept before the first frame too.
    korvane::keepDataFolderBeforeNextFrame();
    return 0;
}
