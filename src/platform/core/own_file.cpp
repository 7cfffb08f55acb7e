/*
 * Opens files by path so that only a regular file reached without following a final link comes
 * back open, and reads one whole under a size limit. openOwnFile turns the use into flags, opens,
 * then checks the type on the descriptor itself; a failed open goes to refusedOpening to be
 * classified. readOwnFile builds on it and copies the problem, kind and size into its result. The
 * descriptor travels by move and closes with its last holder, so early returns need no cleanup.
 */
#include "platform/core/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kv {
namespace {

int openFlags(OwnFileUse use) {
    // O_NOFOLLOW makes a link as the last name fail with ELOOP, O_NONBLOCK keeps the open of a
    // pipe from waiting for its other end, and O_CLOEXEC keeps the descriptor out of programs
    // started by exec.
    const int always = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    switch (use) {
        case OwnFileUse::read:
            return always | O_RDONLY;
        case OwnFileUse::append:
            return always | O_WRONLY | O_CREAT | O_APPEND;
        case OwnFileUse::replace:
            return always | O_WRONLY | O_CREAT | O_TRUNC;
    }
    return always | O_RDONLY;
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

OwnFileOpening refusedOpening(const std::filesystem::path& file, int error) {
    OwnFileOpening opening;
    opening.error = error;
    if (error == ENOENT) {
        opening.problem = InputFile::Problem::missing;
        return opening;
    }
    if (error == ELOOP) {
        opening.problem = InputFile::Problem::link;
        return opening;
    }
    // A folder (EISDIR) or a pipe with no reader (ENXIO) refuses to be opened for writing; say
    // which it is rather than the system's number.
    struct stat status {};
    // lstat describes a link itself rather than its target. The caller's error number was stored
    // first, so this call overwriting errno loses nothing.
    if (::lstat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        opening.problem =
            S_ISLNK(status.st_mode) ? InputFile::Problem::link : InputFile::Problem::notRegular;
        opening.kind = kindOf(status.st_mode);
        return opening;
    }
    opening.problem = InputFile::Problem::cannotOpen;
    return opening;
}

}  // namespace

FileDescriptor::~FileDescriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

// Leaves -1 behind, so the moved-from object's destructor does not close the descriptor now held
// here.
FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this check a self-move would close the descriptor and go on holding its number.
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

bool FileDescriptor::writeAll(const void* data, std::size_t size) const {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // A write may take only part: of 10 bytes, if 4 go first, the next call starts at offset 4
        // with 6 left.
        const ssize_t n = ::write(descriptor_, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A zero return sets no errno, so EIO gives the caller a reason and the loop cannot spin.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

OwnFileOpening openOwnFile(const std::filesystem::path& file, OwnFileUse use) {
    FileDescriptor descriptor(::open(file.c_str(), openFlags(use), 0644));
    if (!descriptor.isOpen()) return refusedOpening(file, errno);
    struct stat status {};
    // Asking the descriptor, not the path, describes the very file opened, even if its name has
    // since been given to another.
    if (::fstat(descriptor.get(), &status) != 0) {
        OwnFileOpening opening;
        opening.problem = InputFile::Problem::cannotOpen;
        opening.error = errno;
        return opening;
    }
    OwnFileOpening opening;
    if (!S_ISREG(status.st_mode)) {
        opening.problem = InputFile::Problem::notRegular;
        opening.kind = kindOf(status.st_mode);
        return opening;
    }
    opening.size = std::uint64_t(status.st_size);
    opening.file = std::move(descriptor);
    return opening;
}

InputFile readOwnFile(const std::filesystem::path& file, std::size_t limit) {
    InputFile result;
    OwnFileOpening opening = openOwnFile(file, OwnFileUse::read);
    result.problem = opening.problem;
    result.kind = std::move(opening.kind);
    result.size = opening.size;
    if (opening.problem != InputFile::Problem::none) return result;
    // A file of exactly `limit` bytes is still read.
    if (opening.size > limit) {
        result.problem = InputFile::Problem::tooLarge;
        return result;
    }
    // The size read once: the game replaces its files by renaming a new one over them, so the
    // file open here never grows; one cut short since reads as far as it goes.
    result.bytes.resize(std::size_t(opening.size));
    std::size_t done = 0;
    while (done < result.bytes.size()) {
        const ssize_t n =
            ::read(opening.file.get(), result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.problem = InputFile::Problem::cannotOpen;
            result.bytes.clear();
            return result;
        }
        if (n == 0) break;
        done += std::size_t(n);
    }
    // Drops the unread tail: if 100 bytes were reported and 60 read, bytes holds 60 while size
    // stays 100.
    result.bytes.resize(done);
    return result;
}

std::string openingProblemText(const OwnFileOpening& opening) {
    // A non-regular file that opened successfully leaves error at 0, so its kind has to explain
    // the refusal.
    if (opening.problem == InputFile::Problem::link ||
        opening.problem == InputFile::Problem::notRegular)
        return notOwnFileText(opening.problem, opening.kind);
    return std::strerror(opening.error);
}

}  // namespace kv
