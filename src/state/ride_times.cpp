/*
 * Serves ride times from the source that is set, or from a built-in one that knows none, and
 * formats a time for display from whole hundredths.
 */
#include "state/ride_times.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace korvane {
namespace {

class NoRideTimes final : public RideTimes {
  public:
    std::optional<double> lastWinSeconds() const override { return std::nullopt; }
    std::optional<double> bestSeconds(int) const override { return std::nullopt; }
};

NoRideTimes noRideTimes;
RideTimes* current = &noRideTimes;

}  // namespace

RideTimes& rideTimes() {
    return *current;
}

void setRideTimes(RideTimes* times) {
    current = times ? times : &noRideTimes;
}

std::string rideTimeText(double seconds) {
    // Hundredths rounded once, so 59.996 s reads 1:00.00, never 0:60.00.
    const long hundredths = std::lround(std::max(0.0, seconds) * 100);
    const long minutes = hundredths / 6000;
    // For 65.38 s, 6538 hundredths leave 538 past the minute, so this is 5.38, which the five-wide
    // format pads to 05.38.
    const double rest = double(hundredths % 6000) / 100;
    if (minutes == 0) return fmt::format("{:.2f} s", rest);
    return fmt::format("{}:{:05.2f}", minutes, rest);
}

}  // namespace korvane
