// Where the game's own files are: its assets and its shipped config.
//
// An installed game keeps them in <prefix>/share/korvane (assets/ and config/korvane.toml, as in
// the source tree), beside <prefix>/bin/korvane; a game run from its build folder uses the source
// tree it was built from. The installed copy comes first, so an installed game never picks up a
// source tree that has moved on since it was installed.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace korvane {

struct GameFiles {
    std::filesystem::path root;  // holds assets/ and config/
    std::filesystem::path assets() const { return root / "assets"; }
    std::filesystem::path config() const { return root / "config" / "korvane.toml"; }
};

// The folder relative to the executable's folder that an install puts the game's files in.
inline const std::filesystem::path installedFiles =
    std::filesystem::path("..") / "share" / "korvane";

// `executable` is the running program; `sourceTree` the tree it was built from. Throws
// std::runtime_error naming the places looked in when neither holds the assets.
GameFiles findGameFiles(const std::filesystem::path& executable,
                        const std::filesystem::path& sourceTree);
// The running program, as the system knows it; empty when it will not say.
std::filesystem::path runningExecutable();

}  // namespace korvane
