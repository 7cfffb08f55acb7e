#include "app/ride/best_rides.h"

#include <fmt/format.h>

#include <stdexcept>

#include "app/ride/best_time_file.h"
#include "platform/core/input_file.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace korvane {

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

std::filesystem::path BestRides::timeFileOf(int level) const {
    return folder_ / fmt::format("level{:02}.time", level);
}

bool BestRides::folderRefused() const {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(folder_, error))) return false;
    if (!refusalLogged_)
        kv::log(kv::LogLevel::warn,
                "{}: {}; no best ride is read or kept until it is a folder of the data folder",
                folder_.string(), kv::notOwnFileText(kv::InputFile::Problem::link, ""));
    refusalLogged_ = true;
    return true;
}

std::optional<BestRides::Kept> BestRides::readRide(int level) const {
    const std::filesystem::path file = fileOf(level);
    std::error_code error;
    // A link in its place counts as there, to be refused with a warning.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return std::nullopt;
    try {
        // A best ridden before the physics changed is still the player's best time, and its
        // ghost still rides the poses it was sampled along; only the ride no longer replays.
        const Ride ride = readOwnRideFile(file, OtherPhysics::read);
        if (ride.physics != kv::physicsVersion)
            kv::log(kv::LogLevel::info,
                    "{}: ridden with an older build's physics (version {}, this build's {}); its "
                    "time stays the level's best until a faster win",
                    file.string(), ride.physics, kv::physicsVersion);
        return Kept{rideSeconds(ride), ride.endStateHash};
    } catch (const RideFileError& e) {
        kv::log(kv::LogLevel::warn, "{}; the level's best time is forgotten until it is won again",
                e.what());
        return std::nullopt;
    }
}

const std::optional<BestRides::Kept>& BestRides::kept(int level) const {
    if (const auto known = best_.find(level); known != best_.end()) return known->second;
    if (folderRefused()) return best_[level] = std::nullopt;
    std::optional<Kept> kept = readRide(level);
    // As fast as the ride, the ride stays the best: it has the ghost.
    if (const std::optional<double> time = readBestTimeFile(timeFileOf(level)))
        if (!kept || *time < kept->seconds) kept = Kept{*time, std::nullopt};
    return best_[level] = kept;
}

std::optional<double> BestRides::bestSeconds(int level) const {
    if (level < 1 || level > rideLevels || !kept(level)) return std::nullopt;
    return kept(level)->seconds;
}

std::optional<uint64_t> BestRides::bestEndState(int level) const {
    if (level < 1 || level > rideLevels || !kept(level)) return std::nullopt;
    return kept(level)->endStateHash;
}

void BestRides::offerWin(const LevelWin& win) {
    lastWin_ = win.seconds;
    const std::optional<double> best = bestSeconds(win.level);
    if (best && *best <= win.seconds) return;
    if (folderRefused())
        throw std::runtime_error(fmt::format("the win of level {} is not kept: {} {}", win.level,
                                             folder_.string(),
                                             kv::notOwnFileText(kv::InputFile::Problem::link, "")));
    std::filesystem::create_directories(folder_);
    if (win.ride) {
        keepRide(*win.ride, win.poses);
    } else {
        keepTime(win.level, win.seconds);
    }
    best_[win.level] =
        Kept{win.seconds, win.ride ? std::optional(win.ride->endStateHash) : std::nullopt};
}

void BestRides::keepRide(const Ride& ride, const std::optional<PoseTrack>& poses) {
    // The poses first: a game killed between the two files leaves poses that name another ride
    // than the kept one, which the ghost refuses.
    std::error_code error;
    if (poses) {
        writePoseTrackFile(posesFileOf(ride.level), *poses);
    } else {
        std::filesystem::remove(posesFileOf(ride.level), error);
    }
    writeRideFile(fileOf(ride.level), ride);
    // Left by a game killed before this, an older and slower time would only be read and lose.
    std::filesystem::remove(timeFileOf(ride.level), error);
    kv::log(kv::LogLevel::info, "level {}: best ride {:.2f} s kept in {}", ride.level,
            rideSeconds(ride), fileOf(ride.level).string());
}

void BestRides::keepTime(int level, double seconds) {
    // The time first: a game killed before the older ride is removed leaves a slower ride beside
    // it, which loses to it when read and shows no ghost.
    writeBestTimeFile(timeFileOf(level), seconds);
    std::error_code error;
    std::filesystem::remove(posesFileOf(level), error);
    std::filesystem::remove(fileOf(level), error);
    kv::log(kv::LogLevel::info,
            "level {}: best time {:.2f} s, ridden through a respawn, kept in {}", level, seconds,
            timeFileOf(level).string());
}

}  // namespace korvane
