// What every fuzz target shares: readers that take a path get the input as a file in a
// folder of this process's own, rewritten for each input.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace kv::fuzz {

// A folder under the system's temp folder, made once, named after the process so parallel
// jobs (-jobs=N) never share files.
inline const std::filesystem::path& inputFolder() {
    static const std::filesystem::path folder = [] {
        auto f =
            std::filesystem::temp_directory_path() / ("korvane-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

// Writes the input to `name` inside inputFolder() and returns its absolute path.
inline std::filesystem::path writeInput(const std::string& name, const uint8_t* data, size_t size) {
    const auto path = inputFolder() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// Writes the input as the only file in inputFolder() and returns its absolute path. A
// database leaves its journal, its WAL and any damaged copy moved aside beside it; they go
// first, so no input is read with what the last one left.
inline std::filesystem::path writeOnlyInput(const std::string& name, const uint8_t* data,
                                            size_t size) {
    for (const auto& entry : std::filesystem::directory_iterator(inputFolder()))
        std::filesystem::remove_all(entry.path());
    return writeInput(name, data, size);
}

}  // namespace kv::fuzz
