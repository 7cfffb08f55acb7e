// Writes a whole file so that a crash or a full disk leaves either the old file or the new one,
// never half of either: a temporary file beside it, flushed to the disk, renamed over it.
#pragma once

#include <filesystem>
#include <string_view>

namespace korvane {

// `what` names the file in the error ("the ride", "the controls"). Throws std::runtime_error
// naming the file, the step that failed and the system's reason.
void writeFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string_view what);

}  // namespace korvane
