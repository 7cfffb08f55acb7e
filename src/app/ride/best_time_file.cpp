/*
 * Keeps one number, `best.seconds`, in a small TOML file. Reading gives the number or none with a
 * warning; writing replaces the file as a whole.
 */
#include "app/ride/best_time_file.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "app/atomic_file.h"
#include "app/own_toml_file.h"
#include "platform/core/log.h"

namespace korvane {

namespace fs = std::filesystem;

std::optional<double> readBestTimeFile(const fs::path& file) {
    const std::optional<toml::table> root =
        readOwnTomlFile(file, "a best time", "the time counts as none");
    if (!root) return std::nullopt;
    // Null when the table or the key is absent, which the warning reports as "missing". A whole
    // number such as `42` also counts: value<double>() converts it to 42.0.
    const toml::node* value = root->at_path("best.seconds").node();
    const std::optional<double> seconds = value ? value->value<double>() : std::nullopt;
    // TOML can spell `inf` and `nan`, and infinity would pass the test against 0 alone.
    if (seconds && std::isfinite(*seconds) && *seconds > 0) return seconds;
    kv::log(kv::LogLevel::warn,
            "{}: best.seconds is {}, expected a number of seconds above 0; the time counts as none",
            file.string(), value ? tomlText(*value) : "missing");
    return std::nullopt;
}

void writeBestTimeFile(const fs::path& file, double seconds) {
    // The shortest text that reads back as the same double.
    writeFileAtomically(file,
                        fmt::format("# The level's best time, ridden through a respawn at a "
                                    "checkpoint, written by the game.\n[best]\nseconds = {}\n",
                                    seconds),
                        "the best time");
}

}  // namespace korvane
