/*
 * Replaces a file in one step and clears up after replacements that were cut short.
 * writeFileAtomically fills a temporary file in the target's folder, flushes it and renames it
 * over the target, so a failure before the rename leaves the target untouched.
 * removeLeftTemporaries finds leftovers by name through isTemporaryOf. Both depend on
 * temporaryEnding, whose length also sets the length of the names accepted.
 */
#include "app/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/core/kept_writes.h"
#include "platform/core/log.h"

namespace korvane {
namespace {

// mkstemp() puts six letters or digits in the place of these.
constexpr std::string_view temporaryEnding = ".XXXXXX";

// For the name "ride.toml" (9 characters) a candidate needs 9 + 7 = 16, a dot at index 9 and six
// letters or digits after it, as in "ride.toml.aB3x9Z". The length is compared first, which keeps
// the index in range.
bool isTemporaryOf(std::string_view candidate, std::string_view name) {
    if (candidate.size() != name.size() + temporaryEnding.size() || !candidate.starts_with(name) ||
        candidate[name.size()] != '.')
        return false;
    const std::string_view made = candidate.substr(name.size() + 1);
    return std::all_of(made.begin(), made.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string_view what) {
    std::string temp = file.string() + std::string(temporaryEnding);
    const auto fail = [&](const char* step) {
        return std::runtime_error("cannot write " + std::string(what) + " " + file.string() + ": " +
                                  step + ": " + std::strerror(errno));
    };
    // mkstemp() writes the name it chose into temp, so the later steps use the real path.
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw fail("cannot make a temporary file beside it");
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    // mkstemp() gives access to the owner alone, hence the fchmod. The fsync comes before the
    // rename so that the target's name never stands for data still unwritten.
    const bool written = done == text.size() && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // Kept because close and unlink may change errno, which fail() reads when it is called.
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        errno = writeError;
        throw fail("writing");
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const auto error = fail("renaming the temporary file over it");
        ::unlink(temp.c_str());
        throw error;
    }
    // The rename itself lasts once the folder is on the disk.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    kv::noteKeptWrite();
}

void removeLeftTemporaries(const std::filesystem::path& folder,
                           const std::vector<std::string>& names) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string candidate = entry.path().filename().string();
        std::error_code kindError;
        // symlink_status does not follow links, so a symbolic link with a matching name stays.
        if (!std::filesystem::is_regular_file(entry.symlink_status(kindError)) ||
            std::none_of(names.begin(), names.end(),
                         [&](const std::string& name) { return isTemporaryOf(candidate, name); }))
            continue;
        std::error_code removeError;
        if (std::filesystem::remove(entry.path(), removeError)) {
            kv::log(kv::LogLevel::info, "removed {}, left by a write the game did not finish",
                    entry.path().string());
        } else if (removeError) {
            kv::log(kv::LogLevel::warn,
                    "cannot remove {}, left by a write the game did not "
                    "finish: {}",
                    entry.path().string(), removeError.message());
        }
    }
}

}  // namespace korvane
