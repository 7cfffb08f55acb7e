// Whole input files (scenes, configs, scripts, fonts) read with a size cap, so a
// device like /dev/zero or a runaway file is refused instead of filling memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

struct InputFile {
    // missing, link and notRegular only for the game's own files (platform/core/own_file.h).
    enum class Problem { none, missing, cannotOpen, tooLarge, link, notRegular };
    Problem problem = Problem::none;
    std::string bytes;       // the whole file when there is no problem
    std::uint64_t size = 0;  // an own file's size as the file system reports it
    std::string kind;        // what an own file that is not a regular file is: "a pipe"
};

// Reads at most `limit` bytes; a file with more is `tooLarge` and its bytes are dropped.
InputFile readInputFile(const std::filesystem::path& file, std::size_t limit);

// "larger than 4194304 bytes (the limit for <what>)", for messages about a `tooLarge` file.
std::string tooLargeText(std::size_t limit, const std::string& what);

// How messages name a kind of file: "the pose file", "a pose file".
struct FileNaming {
    std::string_view the;
    std::string_view a;
};
// Why `input` was refused, to follow the file's name in a message: "cannot read the pose file",
// "larger than ... (the limit for a pose file): it holds 2147483648 bytes", "is a pipe, ...".
std::string problemText(const InputFile& input, std::size_t limit, FileNaming naming);
// Why an own file that is a link or not a regular file (`kind`) is refused.
std::string notOwnFileText(InputFile::Problem problem, const std::string& kind);

}  // namespace kv
