// The player's own controls, kept in the data folder as a [controls] section (the config's
// format, app/config.h) holding only the actions the player rebound: the config's defaults for
// the rest, so a new default still reaches them. Written whole and atomically at every change;
// never in the saved keys, whose contents are the game's.
#pragma once

#include <filesystem>

#include "platform/input/control_map.h"

namespace kv {
class Controls;
}  // namespace kv

namespace korvane {

std::filesystem::path playerControlsFile(const std::filesystem::path& dataFolder);
// `defaults` when the file does not exist, and when it is bad (a link, a pipe or anything but a
// regular file in its place among them, platform/core/own_file.h): then the file, key, value and
// why are logged as a warning and the file is kept as it is.
kv::ControlMap loadPlayerControls(const std::filesystem::path& file,
                                  const kv::ControlMap& defaults);
// The actions whose bindings differ from the defaults; the file is removed when none do.
// Throws std::runtime_error when the file cannot be written.
void savePlayerControls(const std::filesystem::path& file, const kv::Controls& controls);

}  // namespace korvane
