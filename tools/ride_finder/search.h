// The search for a ride that finishes a level: pilot plans varied from a fixed seed,
// each tried in a fresh process (as a replay starts in one), until one reaches the
// finish without a crash, then made quicker for some rounds. Deterministic: the same
// seed, level, build and jobs find the same ride.
#pragma once

#include <filesystem>

#include "level_try.h"
#include "pilot.h"

namespace ride_finder {

struct SearchSettings {
    int level = 1;
    std::filesystem::path assets;
    std::filesystem::path scratch;  // the tries' ride files
    int maxTries = 240;
    int jobs = 6;  // tries run at once
    unsigned seed = 1;
    bool flips = true;      // whether a plan may flip on a jump at all
    int polishRounds = 12;  // rounds of `jobs` tries that make the found ride quicker
};

struct LevelSearch {
    bool found = false;
    int tries = 0;
    int flipTries = 0;               // tries of flips on the found ride's jumps
    int polishTries = 0;             // tries at making the found ride quicker
    TryResult best;                  // the finishing try, else the one that came furthest
    std::filesystem::path bestRide;  // its ride file under the scratch folder
    TryResult throttleOnly;
    PilotPlan plan;  // the best try's
};

LevelSearch searchLevel(const SearchSettings& settings);

// A back flip tried on each of the found ride's jumps in turn; the first that still finishes
// (with the flip paid) becomes the ride.
void addFlip(const SearchSettings& settings, LevelSearch& search);

// Rounds of the found plan asked for more speed (faster stretches, fewer brakes); a try is
// kept only when it finishes quicker with no fewer flips.
void polish(const SearchSettings& settings, LevelSearch& search);

// The best plan ridden again, noting what the rider hits; its ride is thrown away.
TryResult witnessCrash(const SearchSettings& settings, const PilotPlan& plan);

}  // namespace ride_finder
