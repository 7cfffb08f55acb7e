/*
 * Keeps the fastest ride of each level on disk and answers from memory once a level's file has
 * been read. offerWin compares a finished ride with bestSeconds and, unless the old best is at
 * least as fast, writes the poses and then the ride. Both queries go through kept, which fills the
 * cache best_ on first use; offerWin updates the same cache.
 */
#include "app/best_rides.h"

#include <fmt/format.h>

#include "platform/core/log.h"

namespace kv {

double rideSeconds(const Ride& ride) {
    double seconds = 0;
    for (const RideFrame& frame : ride.frames) seconds += frame.seconds;
    return seconds;
}

BestRides::BestRides(std::filesystem::path dataFolder) : folder_(std::move(dataFolder) / "best") {}

std::filesystem::path BestRides::fileOf(int level) const {
    return folder_ / fmt::format("level{:02}.ride", level);
}

std::filesystem::path BestRides::posesFileOf(int level) const {
    return folder_ / fmt::format("level{:02}.poses", level);
}

// A missing or malformed ride is cached as an empty optional too, so its file is not tried again.
// The reference points into the map, whose elements stay in place when others are added.
const std::optional<BestRides::Kept>& BestRides::kept(int level) const {
    if (const auto known = best_.find(level); known != best_.end()) return known->second;
    std::optional<Kept> kept;
    const std::filesystem::path file = fileOf(level);
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        try {
            const Ride ride = readRideFile(file.string());
            kept = Kept{rideSeconds(ride), ride.endStateHash};
        } catch (const RideFileError& e) {
            log(LogLevel::warn, "{}; the level's best time is forgotten until it is won again",
                e.what());
        }
    }
    return best_[level] = kept;
}

std::optional<double> BestRides::bestSeconds(int level) const {
    // The range is tested first, so a level outside 1 to rideLevels reads no file and adds no
    // cache entry.
    if (level < 1 || level > rideLevels || !kept(level)) return std::nullopt;
    return kept(level)->seconds;
}

std::optional<uint64_t> BestRides::bestEndState(int level) const {
    if (level < 1 || level > rideLevels || !kept(level)) return std::nullopt;
    return kept(level)->endStateHash;
}

void BestRides::offerWin(const Ride& ride, const std::optional<PoseTrack>& poses) {
    const double seconds = rideSeconds(ride);
    lastWin_ = seconds;
    const std::optional<double> best = bestSeconds(ride.level);
    // A tie keeps the old ride: with a best of 61.5 s, another 61.5 s returns here, though
    // lastWin_ already holds it.
    if (best && *best <= seconds) return;
    std::filesystem::create_directories(folder_);
    // The poses first: a game killed between the two files leaves poses that name another ride
    // than the kept one, which the ghost refuses.
    if (poses) {
        writePoseTrackFile(posesFileOf(ride.level), *poses);
    } else {
        std::error_code error;
        std::filesystem::remove(posesFileOf(ride.level), error);
    }
    writeRideFile(fileOf(ride.level), ride);
    // Set after the writes: if one throws, the cache still gives the old best.
    best_[ride.level] = Kept{seconds, ride.endStateHash};
    log(LogLevel::info, "level {}: best ride {:.2f} s kept in {}", ride.level, seconds,
        fileOf(ride.level).string());
}

}  // namespace kv
