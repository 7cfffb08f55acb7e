// Pose tracks: where each moving part of the bike and rider was during a ride, sampled by the
// level's own time, so a ghost can ride it again without any physics. Kept beside the level's
// best ride as best/levelNN.poses; the format is in docs/ride-format.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace korvane {

inline constexpr int poseTrackFormatVersion = 1;
// The ranges the reader holds a track to.
inline constexpr long poseTrackMaxParts = 64;
inline constexpr long poseTrackMaxSamples = 1'000'000;

struct PartPose {
    kv::Vec3 position{0};
    kv::Quat rotation = kv::identityQuat();
    bool operator==(const PartPose&) const = default;
};

struct PoseTrack {
    uint64_t rideEndStateHash = 0;   // the end state of the ride the poses were sampled from
    std::vector<std::string> parts;  // each part's path under the bike's root ("Rider/Hips")
    std::vector<double> seconds;     // each sample's level time, never decreasing
    std::vector<PartPose> poses;     // a sample's poses one after the other, parts.size() each

    size_t sampleCount() const { return seconds.size(); }
    double endSeconds() const { return seconds.empty() ? 0 : seconds.back(); }
    const PartPose& pose(size_t sample, size_t part) const {
        return poses[sample * parts.size() + part];
    }
    // Every part at `time`, between the two samples around it (the first before the track
    // starts, the last after it ends). The track must hold a sample.
    void posesAt(double time, std::vector<PartPose>& out) const;
    bool operator==(const PoseTrack&) const = default;
};

// A pose file that cannot be used: the message names the file, the line, the field, what it
// holds and what was expected.
class PoseTrackError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string poseTrackText(const PoseTrack& track);
// Reads a whole track or throws PoseTrackError; nothing is returned half read.
PoseTrack parsePoseTrack(const std::string& text, const std::string& fileName);
// A best ride's poses in the data folder, opened as the game's own file (platform/core/own_file.h):
// a link or anything but a regular file in its place is refused, and a file larger than the game
// would write before a byte of it is read.
PoseTrack readPoseTrackFile(const std::filesystem::path& file);
// Written as the rides are (a temporary file beside it, flushed, renamed over it). Throws
// std::runtime_error naming the file and the reason.
void writePoseTrackFile(const std::filesystem::path& file, const PoseTrack& track);

}  // namespace korvane
