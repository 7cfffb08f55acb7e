/*
 * Stores one level's best time as a small TOML file and reads it back. The reader gives a time
 * only for a finite number above 0; a missing file gives nothing silently, while an unreadable,
 * oversized or malformed one gives nothing and logs a warning. The writer hands its text to
 * writeFileAtomically, whose exceptions pass through to the caller.
 */
#include "app/best_time_file.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <cmath>
#include <system_error>

#include "app/atomic_file.h"
#include "platform/core/input_file.h"
#include "platform/core/log.h"

namespace kv {

namespace fs = std::filesystem;

// The game writes a few dozen bytes.
constexpr std::size_t maxTimeBytes = 64 * 1024;

std::optional<double> readBestTimeFile(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) return std::nullopt;
    const InputFile input = readInputFile(file, maxTimeBytes);
    if (input.problem != InputFile::Problem::none) {
        log(LogLevel::warn, "{}: {}; the time counts as none", file.string(),
            input.problem == InputFile::Problem::tooLarge
                ? tooLargeText(maxTimeBytes, "a best time")
                : std::string("cannot read it"));
        return std::nullopt;
    }
    try {
        const toml::table root = toml::parse(input.bytes, file.string());
        // Null when the table or the key is missing, which the warning below tells apart from a
        // value of another type.
        const toml::node* value = root.at_path("best.seconds").node();
        const std::optional<double> seconds = value ? value->value<double>() : std::nullopt;
        // TOML can spell inf and nan, so being a number is not enough.
        if (seconds && std::isfinite(*seconds) && *seconds > 0) return seconds;
        log(LogLevel::warn,
            "{}: best.seconds is {}, expected a number of seconds above 0; the time counts as "
            "none",
            file.string(),
            !value    ? std::string("missing")
            : seconds ? fmt::format("{}", *seconds)
                      : std::string("not a number"));
    } catch (const toml::parse_error& e) {
        log(LogLevel::warn, "{}:{}: {}; the time counts as none", file.string(),
            e.source().begin.line, e.description());
    }
    return std::nullopt;
}

// The time has to be finite and above 0, or the next read counts it as none.
void writeBestTimeFile(const fs::path& file, double seconds) {
    // The shortest text that reads back as the same double.
    writeFileAtomically(file,
                        fmt::format("# The level's best time, ridden through a respawn at a "
                                    "checkpoint, written by the game.\n[best]\nseconds = {}\n",
                                    seconds),
                        "the best time");
}

}  // namespace kv
