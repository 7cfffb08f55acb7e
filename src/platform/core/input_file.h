// Whole input files (scenes, configs, scripts, fonts) read with a size cap, so a
// device like /dev/zero or a runaway file is refused instead of filling memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kv {

struct InputFile {
    enum class Problem { none, cannotOpen, tooLarge };
    Problem problem = Problem::none;
    std::string bytes;  // the whole file when there is no problem
};

// Reads at most `limit` bytes; a file with more is `tooLarge` and its bytes are dropped.
InputFile readInputFile(const std::filesystem::path& file, std::size_t limit);

// "larger than 4194304 bytes (the limit for <what>)", for messages about a `tooLarge` file.
std::string tooLargeText(std::size_t limit, const std::string& what);

}  // namespace kv
