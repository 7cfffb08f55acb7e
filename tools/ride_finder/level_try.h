// One try at a level: the real level scene "Main", headless, stepped at 1/60 s a
// frame, ridden by a pilot through kv::Input's keys and recorded into a ride file
// by the game's own recorder, just as a player's ride at the keyboard would be.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "pilot.h"

namespace ride_finder {

enum class TryEnd { finished, crashed, stalled, outOfTime };

const char* tryEndName(TryEnd end);

struct TryResult {
    TryEnd end = TryEnd::outOfTime;
    int frames = 0;
    float furthestX = 0;  // the furthest the bike's body came along the course
    float startX = 0;     // where it stood at the start
    float finishX = 0;    // the finish line's
    int score = 0;        // Motorcycle_Controller::score: +100 a back flip, +150 a front flip
    int backFlips = 0;
    int frontFlips = 0;
    kv::Vec3 endPosition{0};
    float endPitch = 0;
    float endSpeed = 0;
    bool endInAir = false;
    char hit[96] = "";  // a crash: the name and tag of what the rider's body touched
};

struct TrySettings {
    int level = 1;
    std::filesystem::path assets;
    std::filesystem::path rideFile;  // where the ride is recorded
    float maxSeconds = 240;
    // Notes what the rider's body touches (for the report of a level no try finishes).
    // It adds a behaviour to the rider, so such a try's ride is not one to keep.
    bool witnessCrash = false;
};

using Decide = std::function<Keys(const BikeView&)>;

// Runs in this process; it leaves class-wide flags of the game behind, so a search
// runs each try in a process of its own.
TryResult rideLevel(const TrySettings& settings, const Decide& pilot);

}  // namespace ride_finder
