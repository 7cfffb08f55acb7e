// The medals of a level: a finish earns bronze, and silver and gold go to a finish within the
// level's times. The times follow the level's kept ride (assets/rides/levelNN.ride, the fastest
// ride the ride finder kept), so they move with it whenever the rides are found again: gold is a
// little slower than the kept ride, so it can be earned, and silver leaves room to learn.
#pragma once

#include <optional>
#include <string>

namespace korvane {

enum class Medal { none, bronze, silver, gold };

struct MedalTimes {
    double silver = 0;  // a finish in at most this many seconds earns silver
    double gold = 0;    // and in at most this many, gold
};

// Gold within 10 % of the kept ride's time, silver within 35 %, each rounded up to a tenth of a
// second so the time to beat reads as it counts.
MedalTimes medalTimesOf(double keptRideSeconds);

// The medal a finish in `seconds` earns.
Medal medalFor(double seconds, const MedalTimes& times);

// The medal after `won`, none after gold.
std::optional<Medal> nextMedal(Medal won);
// The time a finish must beat for `medal` (silver or gold); none for bronze and none.
std::optional<double> timeFor(Medal medal, const MedalTimes& times);

// "GOLD", "SILVER", "BRONZE"; "" for none.
std::string medalName(Medal medal);
// "gold", "silver", "bronze", "none": how a medal is written in the data folder.
std::string medalKey(Medal medal);
std::optional<Medal> medalOfKey(const std::string& key);

}  // namespace korvane
