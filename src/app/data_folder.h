// Where the game keeps everything it writes: the saved keys, the event log, screenshots, the log.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korvane {

// The folder given with --data-dir, else "$XDG_DATA_HOME/korvane", else
// "$HOME/.local/share/korvane"; created when missing. Throws std::runtime_error naming the folder
// and the reason when it cannot be created or is not a writable folder.
std::filesystem::path resolveDataFolder(std::optional<std::string> overrideDir);

// A fresh data folder of a run's own (a replay's, so the player's saved keys are never
// touched), removed with everything in it when the run ends.
class ScratchDataFolder {
  public:
    ScratchDataFolder();  // throws std::runtime_error when none can be made
    ~ScratchDataFolder();
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace korvane
