// SQLite's companion files ("-wal", "-shm"), which belong with the database they were written for.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

inline constexpr std::array<std::string_view, 2> companionSuffixes{"-wal", "-shm"};

inline std::filesystem::path companionFile(const std::filesystem::path& file,
                                           std::string_view suffix) {
    return std::filesystem::path(file.string() + std::string(suffix));
}

}  // namespace kv
