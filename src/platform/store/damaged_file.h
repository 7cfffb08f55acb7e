// Moving a damaged database out of the way: the file and SQLite's companions
// ("-wal", "-shm") are renamed, never deleted, so a player's data can still be
// looked at, and a fresh database is started where it was.
#pragma once

#include <filesystem>

namespace kv {

// Renames `file` and its companions to "<file>.corrupt-<UTC time>" (with "-2",
// "-3", ... when that name is taken) and returns the new name of `file`. Throws
// std::runtime_error naming the file, the new name and the reason when it cannot.
std::filesystem::path moveDamagedFileAside(const std::filesystem::path& file);

}  // namespace kv
