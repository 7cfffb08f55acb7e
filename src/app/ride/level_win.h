// A finish of the level: how long the attempt took, and the ride itself when it can be replayed.
// A crash ends the ride (app/ride/ride_recorder.h) but not the attempt: the rider put back at a
// checkpoint rides on in the same level scene, so such a win has a time but no ride.
#pragma once

#include <optional>

#include "app/ride/pose_track.h"
#include "app/ride/ride_file.h"

namespace korvane {

struct LevelWin {
    int level = 1;  // the saved key "LevelNumber", 1..30
    // Every frame's duration from the level's start to the finish (real seconds, before the time
    // scale), the crashes and the waits to be put back at a checkpoint included: the attempt's
    // clock, which for a win with its ride is the ride's own time.
    double seconds = 0;
    std::optional<Ride> ride;        // from the level's start, when no respawn broke it
    std::optional<PoseTrack> poses;  // sampled along `ride`, when its scene had a bike
};

}  // namespace korvane
