// The game's own files in its data folder (the log, the player's controls and ghost switch, the
// best rides and their poses and times, screenshots) are opened through here. A link in the place
// of one is never followed, so the game cannot write outside its folder, and a pipe or a device
// in its place never makes the game wait: it is opened without blocking and only a regular file
// is kept. The data folder itself may be a link; only the file's own name is not followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/input_file.h"

namespace kv {

// An open file, closed when it goes.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }
    // Writes all of `size` bytes, going on after an interrupted write; false (errno set) when
    // the system refuses.
    bool writeAll(const void* data, std::size_t size) const;

  private:
    int descriptor_ = -1;
};

enum class OwnFileUse {
    read,
    append,   // created when missing, written at its end (the log)
    replace,  // created when missing, emptied when not (a screenshot)
};

struct OwnFileOpening {
    // none, missing (only for reading: the other uses create it), link, notRegular or cannotOpen.
    InputFile::Problem problem = InputFile::Problem::none;
    int error = 0;           // the system's reason when it cannot be opened
    std::uint64_t size = 0;  // as the file system reports it, when open
    std::string kind;        // what it is when it is not a regular file: "a pipe", "a folder"
    FileDescriptor file;     // open when there is no problem
};

OwnFileOpening openOwnFile(const std::filesystem::path& file, OwnFileUse use);

// The whole file, when the file system reports at most `limit` bytes; a larger one is
// `tooLarge` (with its size) before a byte of it is read.
InputFile readOwnFile(const std::filesystem::path& file, std::size_t limit);

// Why an own file could not be opened, to follow its name in a message: "is a link, which ...",
// "is a pipe, not a regular file", or the system's reason.
std::string openingProblemText(const OwnFileOpening& opening);

}  // namespace kv
