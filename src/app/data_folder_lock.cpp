#include "app/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "platform/core/log.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// The process id the holder wrote, or empty when there is none to read.
std::string holderOf(int descriptor) {
    std::array<char, 32> text{};
    const ssize_t read = ::pread(descriptor, text.data(), text.size() - 1, 0);
    if (read <= 0) return {};
    std::string id(text.data(), static_cast<std::size_t>(read));
    id.erase(id.find_last_not_of(" \n") + 1);
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return {};
    return id;
}

void warnUnlocked(const fs::path& file, const char* doing, int error) {
    kv::log(kv::LogLevel::warn,
            "{}: cannot be {} ({}), so the data folder is used without its lock: another game "
            "started on it is not stopped",
            file.string(), doing, std::strerror(error));
}

}  // namespace

DataFolderLock::DataFolderLock(const fs::path& folder) {
    const fs::path file = folder / fileName;
    // Not handed on to the programs the game starts (the web opener), which would hold it on.
    descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // Someone else's lock file, or a read-only disk, still locks when it can be read.
    if (descriptor_ < 0 && (errno == EACCES || errno == EROFS))
        descriptor_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor_ < 0) {
        warnUnlocked(file, "opened", errno);
        return;
    }
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = error == EWOULDBLOCK ? holderOf(descriptor_) : std::string();
        ::close(descriptor_);
        descriptor_ = -1;
        if (error != EWOULDBLOCK) {
            warnUnlocked(file, "locked", error);
            return;
        }
        throw DataFolderInUse(fmt::format(
            "the data folder {} is in use by another game{}: close it first, or give this one a "
            "--data-dir of its own",
            folder.string(), holder.empty() ? "" : " (process " + holder + ")"));
    }
    const std::string id = std::to_string(::getpid()) + "\n";
    // Only the message of a second game needs it, so a file that cannot be written stays as it is.
    if (::ftruncate(descriptor_, 0) == 0 &&
        ::pwrite(descriptor_, id.data(), id.size(), 0) != static_cast<ssize_t>(id.size()))
        kv::log(kv::LogLevel::warn, "{}: cannot write the process id", file.string());
}

DataFolderLock::~DataFolderLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace korvane
