/*
 * Keeps the player's ghost switch in ghost.toml: the constructor reads it once, and setShown
 * writes the whole file anew at each change. An unreadable or malformed file and a failed write
 * are logged and do not stop the game; the value in memory then stands.
 */
#include "app/ghost_setting_file.h"

#include <toml++/toml.h>

#include <system_error>

#include "app/atomic_file.h"
#include "platform/core/input_file.h"
#include "platform/core/log.h"

namespace kv {

namespace fs = std::filesystem;

// The game writes a few dozen bytes.
constexpr std::size_t maxSettingBytes = 64 * 1024;

GhostSettingFile::GhostSettingFile(const fs::path& dataFolder) : file_(dataFolder / "ghost.toml") {
    std::error_code error;
    // No file is no error: shown_ keeps its initial value and nothing is logged.
    if (!fs::exists(file_, error)) return;
    const InputFile input = readInputFile(file_, maxSettingBytes);
    if (input.problem != InputFile::Problem::none) {
        log(LogLevel::warn, "{}: {}; the ghost is shown", file_.string(),
            input.problem == InputFile::Problem::tooLarge
                ? tooLargeText(maxSettingBytes, "the ghost switch")
                : std::string("cannot read the ghost switch"));
        return;
    }
    try {
        const toml::table root = toml::parse(input.bytes, file_.string());
        const toml::node* value = root.at_path("ghost.shown").node();
        // The node is null when the table or the key is missing. The type must match exactly:
        // shown = 1 or shown = "true" gets the warning below rather than being converted.
        if (value && value->is_boolean()) {
            shown_ = value->value_or(true);
            return;
        }
        log(LogLevel::warn, "{}: ghost.shown is {}, expected true or false; the ghost is shown",
            file_.string(), value ? "not a boolean" : "missing");
    } catch (const toml::parse_error& e) {
        log(LogLevel::warn, "{}:{}: {}; the ghost is shown", file_.string(), e.source().begin.line,
            e.description());
    }
}

void GhostSettingFile::setShown(bool shown) {
    // Set before the write, so the choice holds for this run even when the file cannot be written.
    shown_ = shown;
    try {
        writeFileAtomically(file_,
                            std::string("# The player's ghost switch, written by the game.\n"
                                        "[ghost]\nshown = ") +
                                (shown ? "true" : "false") + "\n",
                            "the ghost switch");
    } catch (const std::runtime_error& e) {
        log(LogLevel::warn, "{}; the switch lasts until the game ends", e.what());
    }
}

}  // namespace kv
