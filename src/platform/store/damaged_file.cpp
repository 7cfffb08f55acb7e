/*
 * Finds a free name built from a UTC time stamp, renames the database to it, then renames the
 * companion files to match, throwing as soon as a rename fails.
 */
#include "platform/store/damaged_file.h"

#include "platform/store/companion_files.h"

#include <array>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace kv {
namespace {

namespace fs = std::filesystem;

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &parts);
    return text.data();
}

bool nameTaken(const fs::path& candidate) {
    // symlink_status looks at the link itself, so a dangling link also counts as taken; a rename
    // would silently replace it.
    if (fs::exists(fs::symlink_status(candidate))) return true;
    for (const auto suffix : companionSuffixes) {
        if (fs::exists(fs::symlink_status(companionFile(candidate, suffix)))) return true;
    }
    return false;
}

}  // namespace

fs::path moveDamagedFileAside(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + utcStamp();
    fs::path aside = base;
    // The first clash gives "-2", and each further one counts up from the same base.
    for (int counter = 2; nameTaken(aside); ++counter) {
        aside = base + "-" + std::to_string(counter);
    }
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        throw std::runtime_error(file.string() + ": cannot move the damaged file to " +
                                 aside.string() + ": " + error.message());
    }
    for (const auto suffix : companionSuffixes) {
        const fs::path companion = companionFile(file, suffix);
        // Either companion may be absent, which is no error.
        if (!fs::exists(fs::symlink_status(companion))) continue;
        // SQLite finds a companion by its database's name, so it must follow the new one; a "-wal"
        // left behind would lie beside the next database.
        fs::rename(companion, companionFile(aside, suffix), error);
        if (error) {
            throw std::runtime_error(file.string() + ": cannot move " + companion.string() +
                                     " aside: " + error.message());
        }
    }
    return aside;
}

}  // namespace kv
