// The small TOML files the game writes for itself in the data folder (the ghost switch, a best
// time). Reading one never fails the game: a file that is missing, cannot be read, is too large,
// is a link or not a regular file (platform/core/own_file.h), or does not parse gives nothing, and
// each of those but the missing file is logged with the file, what is wrong and what the game
// does instead.
#pragma once

#include <toml++/toml.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// `what` names the file's content ("the ghost switch"); `otherwise` says what the game does
// without it ("the ghost is shown").
std::optional<toml::table> readOwnTomlFile(const std::filesystem::path& file, std::string_view what,
                                           std::string_view otherwise);
// A value read from one of these files as TOML writes it ('yes', -3.5), for a warning.
std::string tomlText(const toml::node& value);

}  // namespace korvane
