// One run of the game, from the command line's options to its exit status, driven a frame at a
// time: the desktop turns the frames in a loop, a browser hands runFrame() to its own.
//
// Everything decided once per run is set up when the run is made: the config, the locked data
// folder and its saved keys, the platform, the engine, the rides kept and the first scene. Errors
// on the way (a bad config, script or ride file, a data folder another game holds, a scene that
// cannot be loaded) are thrown, for runApp to report.
#pragma once

#include <filesystem>
#include <memory>

namespace korvane {

struct Options;

class GameRun {
  public:
    // `sourceTree` is the tree the game was built from, where its files are when it is not
    // installed (app/game_files.h); they are looked for only when --assets or --config leaves
    // them to the game.
    GameRun(const Options& options, const std::filesystem::path& sourceTree);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Runs one frame; false once the run is over (the player quit, the script or the replay
    // ended, --frames ran out), and from then on without running any.
    bool runFrame();
    // The process exit status, once the frames are over: 1 when the script failed or a ride
    // could not be written, a replay's by whether it ended as it was recorded. The saved keys
    // are the game's no more.
    int finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace korvane
