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

std::optional<double> BestRides::bestSeconds(int level) const {
    if (level < 1 || level > rideLevels) return std::nullopt;
    if (const auto known = best_.find(level); known != best_.end()) return known->second;
    std::optional<double> seconds;
    const std::filesystem::path file = fileOf(level);
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        try {
            seconds = rideSeconds(readRideFile(file.string()));
        } catch (const RideFileError& e) {
            log(LogLevel::warn, "{}; the level's best time is forgotten until it is won again",
                e.what());
        }
    }
    best_[level] = seconds;
    return seconds;
}

void BestRides::offerWin(const Ride& ride) {
    const double seconds = rideSeconds(ride);
    lastWin_ = seconds;
    const std::optional<double> best = bestSeconds(ride.level);
    if (best && *best <= seconds) return;
    std::filesystem::create_directories(folder_);
    writeRideFile(fileOf(ride.level), ride);
    best_[ride.level] = seconds;
    log(LogLevel::info, "level {}: best ride {:.2f} s kept in {}", ride.level, seconds,
        fileOf(ride.level).string());
}

}  // namespace kv
