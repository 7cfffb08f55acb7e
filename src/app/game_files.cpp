/*
 * Picks the first root whose assets/ is a directory, the installed place before the source tree.
 * The config is not checked here, and a place that cannot be read counts as not there.
 */
#include "app/game_files.h"

#include <system_error>

namespace korvane {

namespace fs = std::filesystem;

GameFiles findGameFiles(const fs::path& executable, const fs::path& sourceTree) {
    std::error_code error;
    // For /usr/bin/korvane this is /usr/bin/../share/korvane, tidied to /usr/share/korvane as text
    // alone, without a look at the disk.
    const fs::path installed = (executable.parent_path() / installedFiles).lexically_normal();
    for (const fs::path& root : {installed, sourceTree}) {
        if (root == installed && executable.empty()) continue;  // the system would not say
        const GameFiles files{root};
        if (fs::is_directory(files.assets(), error)) return files;
    }
    throw std::runtime_error("the game's assets are in neither " + (installed / "assets").string() +
                             " (an installed game) nor " + (sourceTree / "assets").string() +
                             " (the source tree it was built from); --assets names them");
}

fs::path runningExecutable() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

}  // namespace korvane
