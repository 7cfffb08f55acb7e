/*
 * Holds the ghost switch in memory and mirrors it to a TOML file. The constructor reads the file
 * once, and each change is written straight back; a failed read or write ends in a warning, not an
 * exception.
 */
#include "app/ride/ghost_setting_file.h"

#include <optional>
#include <stdexcept>

#include "app/atomic_file.h"
#include "app/own_toml_file.h"
#include "platform/core/log.h"

namespace korvane {

namespace fs = std::filesystem;

fs::path ghostSettingFile(const fs::path& dataFolder) {
    return dataFolder / "ghost.toml";
}

GhostSettingFile::GhostSettingFile(const fs::path& dataFolder)
    : file_(ghostSettingFile(dataFolder)) {
    const std::optional<toml::table> root =
        readOwnTomlFile(file_, "the ghost switch", "the ghost is shown");
    if (!root) return;
    const toml::node* value = root->at_path("ghost.shown").node();
    // Only a real boolean is taken: `shown = 0` is warned about and leaves the ghost shown.
    if (value && value->is_boolean()) {
        shown_ = value->value_or(true);
        return;
    }
    kv::log(kv::LogLevel::warn, "{}: ghost.shown is {}, expected true or false; the ghost is shown",
            file_.string(), value ? tomlText(*value) : "missing");
}

void GhostSettingFile::setShown(bool shown) {
    // Set before the write, so a write that throws still leaves the new choice in force for this
    // run.
    shown_ = shown;
    try {
        writeFileAtomically(file_,
                            std::string("# The player's ghost switch, written by the game.\n"
                                        "[ghost]\nshown = ") +
                                (shown ? "true" : "false") + "\n",
                            "the ghost switch");
    } catch (const std::runtime_error& e) {
        kv::log(kv::LogLevel::warn, "{}; the switch lasts until the game ends", e.what());
    }
}

}  // namespace korvane
