#include "app/player_controls.h"

#include <toml++/toml.h>

#include <sstream>
#include <system_error>

#include "app/atomic_file.h"
#include "app/config.h"
#include "platform/core/log.h"
#include "platform/input/controls.h"

namespace korvane {

namespace fs = std::filesystem;

fs::path playerControlsFile(const fs::path& dataFolder) {
    return dataFolder / "controls.toml";
}

kv::ControlMap loadPlayerControls(const fs::path& file, const kv::ControlMap& defaults) {
    // A link in its place counts as there, to be refused with a warning.
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error))) return defaults;
    try {
        return loadControls(file, defaults);
    } catch (const ConfigError& e) {
        // The file is left as it is, for the player to mend; it is only written again when a
        // control is rebound.
        kv::log(kv::LogLevel::warn, "{}; the default controls are used", e.what());
        return defaults;
    }
}

void savePlayerControls(const fs::path& file, const kv::Controls& controls) {
    toml::table section;
    for (const kv::ActionInfo& info : kv::actionTable()) {
        const auto& bindings = controls.bindings().of(info.action);
        if (bindings == controls.defaults().of(info.action)) continue;
        toml::array list;
        for (const std::string& binding : bindings) list.push_back(binding);
        section.insert(info.name, std::move(list));
    }
    if (section.empty()) {
        std::error_code error;
        fs::remove(file, error);
        return;
    }
    toml::table root;
    root.insert("controls", std::move(section));
    std::ostringstream text;
    text << "# The player's controls, written by the game: the actions rebound in the menu.\n"
         << root << "\n";
    writeFileAtomically(file, text.str(), "the controls");
}

}  // namespace korvane
