// Ride files: what the frame loop consumed during one ride (each frame's duration
// and the input fed before it), with the level, rider, bike and physics version it
// was ridden with and the state it ended in. The format is in docs/ride-format.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_event.h"
#include "platform/physics/physics.h"

namespace korvane {

// The version this build writes when a frame of the ride was held (version 1 has no held
// frames, and a ride without one is still written as version 1); it reads both.
inline constexpr int rideFormatVersion = 2;

// The ranges the reader holds a ride to.
inline constexpr int rideLevels = 30;  // levels 1..30
inline constexpr int rideHeroes = 4;   // riders 0..3
inline constexpr int rideBikes = 3;    // bikes 0..2
inline constexpr float rideMaxFrameSeconds = 1;
inline constexpr float rideMaxTimeScale = 100;
inline constexpr long rideMaxFrames = 1'000'000;  // past four hours at 60 frames a second

// Touch positions are kept in reference pixels: where the point falls in a 1280 x 720
// window of the same proportions, so a replay in a window of another size presses the
// same buttons. `area` is the window in pointer coordinates.
kv::Vec2 toReferencePixels(kv::Vec2 windowPoint, kv::Vec2 area);
kv::Vec2 toWindowPoint(kv::Vec2 referencePoint, kv::Vec2 area);

struct RideFrame {
    float seconds = 0;                   // the frame's duration as the engine was handed it
    std::vector<kv::InputEvent> events;  // fed before the frame; positions in reference pixels
    // An advert held the game: the frame ran no ticks, and its input reached only the advert.
    bool held = false;
    bool operator==(const RideFrame&) const = default;
};

struct Ride {
    int level = 1;  // the saved key "LevelNumber"
    int hero = 0;   // "SelectedHero"
    int bike = 0;   // "SelectedBike"
    int physics = kv::physicsVersion;
    // The clock's time scale as the ride began: a restart from the pause panel begins at the
    // pause's crawl, until the level's set-up puts it back in the first frame.
    float timeScale = 1;
    std::vector<RideFrame> frames;
    uint64_t endStateHash = 0;  // worldStateHash after the last frame
    bool operator==(const Ride&) const = default;
};

// A ride file that cannot be replayed: the message names the file, the line, the
// field or frame, what it holds and what was expected.
class RideFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string rideText(const Ride& ride);
// What a ride of another build's physics is: refused, for it would not replay as it was ridden,
// or read all the same, for what it still tells (its time).
enum class OtherPhysics { refused, read };
// Reads a whole ride or throws RideFileError; nothing is returned half read.
Ride parseRide(const std::string& text, const std::string& fileName,
               OtherPhysics otherPhysics = OtherPhysics::refused);
// A ride the player names (--replay): any file they choose, a pipe too.
Ride readRideFile(const std::string& file);
// A ride the game keeps in its data folder (a best ride), opened as its own file
// (platform/core/own_file.h): a link or anything but a regular file in its place is refused, and a
// file larger than a ride could be before a byte of it is read.
Ride readOwnRideFile(const std::filesystem::path& file,
                     OtherPhysics otherPhysics = OtherPhysics::refused);
// Replaces the file at once: a temporary file beside it is written, flushed to the disk,
// then renamed over it. Throws std::runtime_error naming the file and the reason.
void writeRideFile(const std::filesystem::path& file, const Ride& ride);

}  // namespace korvane
