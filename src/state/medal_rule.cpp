/*
 * Turns a kept ride's time into silver and gold limits, grades a finish against them and converts
 * medals to and from their texts. The name table is indexed by the enum's value, so its rows must
 * keep the order of Medal.
 */
#include "state/medal_rule.h"

#include <array>
#include <cmath>

namespace korvane {
namespace {

constexpr double goldSlack = 1.10;
constexpr double silverSlack = 1.35;

double upToTenth(double seconds) {
    // The 1e-9 keeps a product that floating-point error has left a hair above a whole tenth from
    // going up to the next.
    return std::ceil(seconds * 10 - 1e-9) / 10;
}

struct MedalNames {
    Medal medal;
    const char* shown;
    const char* key;
};

constexpr std::array<MedalNames, 4> medalNames{{
    {Medal::none, "", "none"},
    {Medal::bronze, "BRONZE", "bronze"},
    {Medal::silver, "SILVER", "silver"},
    {Medal::gold, "GOLD", "gold"},
}};

}  // namespace

// A kept ride of 19.4 s gives 26.19 and 21.34, so silver is 26.2 s and gold 21.4 s.
MedalTimes medalTimesOf(double keptRideSeconds) {
    return MedalTimes{upToTenth(keptRideSeconds * silverSlack),
                      upToTenth(keptRideSeconds * goldSlack)};
}

Medal medalFor(double seconds, const MedalTimes& times) {
    // Gold goes first because a gold finish is also within the silver limit; both limits are
    // inclusive.
    if (seconds <= times.gold) return Medal::gold;
    if (seconds <= times.silver) return Medal::silver;
    return Medal::bronze;
}

std::optional<Medal> nextMedal(Medal won) {
    switch (won) {
        case Medal::none:
            return Medal::bronze;
        case Medal::bronze:
            return Medal::silver;
        case Medal::silver:
            return Medal::gold;
        case Medal::gold:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> timeFor(Medal medal, const MedalTimes& times) {
    if (medal == Medal::gold) return times.gold;
    if (medal == Medal::silver) return times.silver;
    return std::nullopt;
}

std::string medalName(Medal medal) {
    return medalNames[static_cast<size_t>(medal)].shown;
}

std::string medalKey(Medal medal) {
    return medalNames[static_cast<size_t>(medal)].key;
}

std::optional<Medal> medalOfKey(const std::string& key) {
    for (const MedalNames& names : medalNames)
        if (key == names.key) return names.medal;
    return std::nullopt;
}

}  // namespace korvane
