/*
 * Picks the folder the game writes to, creates it and checks that it can be used, or makes a
 * temporary one that lives as long as its object. Both ways end in a std::runtime_error that names
 * the folder and the system's reason when it cannot be made.
 */
#include "app/data_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace korvane {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so the choice falls through to the next one.
    if (!value || *value == '\0') return std::nullopt;
    return std::string(value);
}

fs::path chooseFolder(const std::optional<std::string>& overrideDir) {
    if (overrideDir) {
        if (overrideDir->empty()) throw std::runtime_error("data folder: --data-dir is empty");
        return *overrideDir;
    }
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const auto xdg = environment("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / "korvane";
    }
    if (const auto home = environment("HOME")) return fs::path(*home) / ".local/share/korvane";
    throw std::runtime_error("data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir");
}

[[noreturn]] void refuse(const fs::path& folder, const std::string& reason) {
    throw std::runtime_error("cannot use the data folder " + folder.string() + ": " + reason);
}

}  // namespace

fs::path resolveDataFolder(std::optional<std::string> overrideDir) {
    // Made absolute now, so a later change of working directory does not move a relative
    // --data-dir.
    const fs::path folder = fs::absolute(chooseFolder(overrideDir));
    std::error_code error;
    const auto status = fs::status(folder, error);
    if (fs::exists(status) && !fs::is_directory(status)) {
        refuse(folder, "it exists and is not a folder");
    }
    fs::create_directories(folder, error);
    if (error) refuse(folder, error.message());
    // Creating a file in a folder takes both write and search permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        refuse(folder, std::error_code(errno, std::generic_category()).message());
    }
    return folder;
}

ScratchDataFolder::ScratchDataFolder() {
    // mkdtemp writes the chosen name over the six X's, so it needs a buffer it may change.
    std::string pattern = (fs::temp_directory_path() / "korvane-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        refuse(pattern, std::error_code(errno, std::generic_category()).message());
    path_ = pattern;
}

ScratchDataFolder::~ScratchDataFolder() {
    // With an error_code the removal does not throw, which would end the program in a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace korvane
