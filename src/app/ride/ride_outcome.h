// How a ride stands after a frame, read from the game's own class-wide flags.
#pragma once

namespace korvane {

enum class RideOutcome { riding, finished, crashed };

// After the frame's physics and ticks. Reaching the finish counts before a crash in
// the same frame: the level was won.
RideOutcome rideOutcome();

}  // namespace korvane
