// The best time of a level won through a respawn, kept as best/levelNN.time where its best ride
// would be: a ride put back at a checkpoint cannot be replayed from the level's start, so only
// its time is kept. The format is in docs/ride-format.md.
#pragma once

#include <filesystem>
#include <optional>

namespace korvane {

// The kept seconds, none without the file. A file the game did not write whole (damaged, cut
// short, no time above 0) counts as none as well, and the log says why, naming the file.
std::optional<double> readBestTimeFile(const std::filesystem::path& file);

// Written whole or not at all (app/atomic_file.h); throws std::runtime_error naming the file.
void writeBestTimeFile(const std::filesystem::path& file, double seconds);

}  // namespace korvane
