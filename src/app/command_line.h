// The game's command line.
#pragma once

#include <optional>
#include <string>

namespace korvane {

struct Options {
    bool headless = false;
    bool windowed = false;             // overrides a full-screen config
    bool fullscreen = false;           // overrides the config
    std::optional<std::string> scene;  // start scene (default: the first of the scene list)
    std::optional<long> frames;        // stop after this many frames
    float frameSeconds = 1.0f / 60;    // what each headless frame lasts
    std::optional<std::string> dataDir;
    std::optional<std::string> config;
    std::optional<std::string> script;  // an automation script to run against the game
    std::optional<std::string> assets;  // the assets folder (default: app/game_files.h)
    std::optional<std::string> record;  // keep the last ride of the run in this ride file
    std::optional<std::string> replay;  // play this ride file back and end with its outcome
    bool startupReport = false;         // print the start-up's steps once a frame is shown
};

struct ParsedCommandLine {
    Options options;
    bool exitNow = false;  // --help, or an error
    int exitCode = 0;
    std::string message;  // help text or the error, for the caller to print
};

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace korvane
