// The application: reads the command line and config, opens the data folder and
// the saved keys, composes the engine with the platform (a window, or headless)
// and runs the game (app/game_run.h) frame by frame to its end.
#pragma once

#include <exception>
#include <filesystem>

namespace korvane {

// Returns the process exit status: 0 when the game or script ended well, 1 on a
// failed expectation or a bad scene, 2 on a bad command line, script, config or ride file, or a
// data folder another game is using.
// A replay ends with 0 when it reached the level's finish and 1 when the ride ended without it.
// `sourceTree` is the tree the game was built from (app/game_run.h).
int runApp(int argc, char** argv, const std::filesystem::path& sourceTree);

struct Options;
// A run that threw: tells the player (stderr, and a message box for a windowed run) and returns
// the exit status, as runApp does. For a loop of another's, the browser's (app/web_main.cpp).
int reportFailedRun(const std::exception& e, const Options& options);

struct Config;
// The deployment values the game's behaviours take from the app: the advert registrations,
// the store page the share text names and the addresses the menu opens.
void handDeploymentValuesToTheGame(const Config& config);

}  // namespace korvane
