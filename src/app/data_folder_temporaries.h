// A game killed while it wrote one of its own files (the controls, the ghost switch, a best ride,
// its poses or time) leaves the temporary file of that write beside it (app/atomic_file.h).
#pragma once

#include <filesystem>

namespace korvane {

// Removes those temporaries from the data folder and its best/ folder (not through a link in
// the place of best/), naming each in the log. Only the game's own patterns go:
// controls.toml.XXXXXX, ghost.toml.XXXXXX and best/levelNN.{ride,poses,time}.XXXXXX. Call it right
// after the data folder is opened for this game alone, before anything is written.
void removeStaleTemporaries(const std::filesystem::path& dataFolder);

}  // namespace korvane
