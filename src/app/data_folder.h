// Where the game keeps everything it writes: the saved keys, the event log, screenshots, the log.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kv {

// The folder given with --data-dir, else "$XDG_DATA_HOME/korvane", else
// "$HOME/.local/share/korvane"; created when missing. Throws std::runtime_error naming the folder
// and the reason when it cannot be created or is not a writable folder.
std::filesystem::path resolveDataFolder(std::optional<std::string> overrideDir);

}  // namespace kv
