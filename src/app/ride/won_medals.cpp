/*
 * Works out the medal a win earns and keeps the best one of each level in a small TOML file.
 * offerWin compares the win's time with the level's medal times, then the medal earned with the
 * one already kept, and writes only a better one. Both lookups fill a map on first use, so the
 * files are read once, and keep updates the map itself after a write.
 */
#include "app/ride/won_medals.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "app/atomic_file.h"
#include "app/own_toml_file.h"
#include "app/ride/ride_file.h"
#include "platform/core/log.h"

namespace korvane {

namespace fs = std::filesystem;

namespace {

bool isLevel(int level) {
    return level >= 1 && level <= rideLevels;
}

Medal readMedalFile(const fs::path& file) {
    const std::optional<toml::table> root =
        readOwnTomlFile(file, "a medal won", "the level counts as having none");
    if (!root) return Medal::none;
    const toml::node* value = root->at_path("medal.won").node();
    const std::optional<std::string> key =
        value ? value->value<std::string>() : std::optional<std::string>();
    const std::optional<Medal> medal = key ? medalOfKey(*key) : std::nullopt;
    // A file that says "none" gets the same warning as one with an unknown word or no entry.
    if (medal && *medal != Medal::none) return *medal;
    kv::log(kv::LogLevel::warn,
            "{}: medal.won is {}, expected \"bronze\", \"silver\" or \"gold\"; the level counts as "
            "having none",
            file.string(), value ? tomlText(*value) : "missing");
    return Medal::none;
}

}  // namespace

WonMedals::WonMedals(const BestRides& best, fs::path keptRides)
    : best_(best), keptRides_(std::move(keptRides)) {}

fs::path WonMedals::fileOf(int level) const {
    // Two digits at least: level 7 gives level07.medal.
    return best_.folder() / fmt::format("level{:02}.medal", level);
}

std::optional<MedalTimes> WonMedals::medalTimes(int level) const {
    if (!isLevel(level)) return std::nullopt;
    if (const auto known = times_.find(level); known != times_.end()) return known->second;
    const fs::path file = keptRides_ / fmt::format("level{:02}.ride", level);
    std::optional<MedalTimes> times;
    try {
        times = medalTimesOf(rideSeconds(readRideFile(file.string())));
    } catch (const RideFileError& e) {
        kv::log(kv::LogLevel::warn, "{}; the level has no medal times", e.what());
    }
    // A failed read is stored as an empty value, so its warning is logged once for the level and
    // not at each call.
    return times_[level] = times;
}

Medal WonMedals::wonMedal(int level) const {
    if (!isLevel(level)) return Medal::none;
    if (const auto known = won_.find(level); known != won_.end()) return known->second;
    std::error_code error;
    const fs::path file = fileOf(level);
    // A link in its place counts as there, to be refused with a warning.
    const bool there = fs::exists(fs::symlink_status(file, error));
    // A refused folder reads as no medal, and that answer is remembered like any other.
    const Medal medal = there && !best_.folderRefused() ? readMedalFile(file) : Medal::none;
    return won_[level] = medal;
}

void WonMedals::offerWin(const LevelWin& win) {
    const std::optional<MedalTimes> times = medalTimes(win.level);
    if (!times) return;
    const Medal earned = medalFor(win.seconds, *times);
    // Relies on the Medal values rising from worst to best. A silver win on a level with silver
    // stops here; a gold one goes on to be kept.
    if (earned <= wonMedal(win.level) || best_.folderRefused()) return;
    keep(win.level, earned);
}

void WonMedals::keep(int level, Medal medal) {
    try {
        fs::create_directories(best_.folder());
        writeFileAtomically(fileOf(level),
                            fmt::format("# The best medal won on the level, written by the game.\n"
                                        "[medal]\nwon = \"{}\"\n",
                                        medalKey(medal)),
                            "the medal won");
        // Reached only when the write did not throw, so the remembered medal never runs ahead of
        // the file.
        won_[level] = medal;
        kv::log(kv::LogLevel::info, "level {}: {} medal kept in {}", level, medalKey(medal),
                fileOf(level).string());
    } catch (const std::exception& e) {
        kv::log(kv::LogLevel::error, "{}; the level keeps its older medal", e.what());
    }
}

}  // namespace korvane
