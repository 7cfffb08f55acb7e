// Pose files through the reader the ghost reads them with at the start of a level.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ride/pose_track.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        korvane::parsePoseTrack(text, "fuzz.poses");
    } catch (const korvane::PoseTrackError&) {
        // A refused pose file is the reader doing its job.
    }
    return 0;
}
