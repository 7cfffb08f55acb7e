// Writes a whole file so that a crash or a full disk leaves either the old file or the new one,
// never half of either: a temporary file beside it, flushed to the disk, renamed over it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// `what` names the file in the error ("the ride", "the controls"). Throws std::runtime_error
// naming the file, the step that failed and the system's reason.
void writeFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string_view what);

// Removes from `folder` the temporary files that writes of the files `names` left when the game
// was killed in the middle of one ("NAME.XXXXXX", six letters or digits, as writeFileAtomically
// makes them), logging each. Only regular files of exactly such a name go. Call it only while no
// other game uses the folder: another one could be writing them.
void removeLeftTemporaries(const std::filesystem::path& folder,
                           const std::vector<std::string>& names);

}  // namespace korvane
