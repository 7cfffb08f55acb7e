// The times of won rides, as the game shows them: this win's and each level's best. The rides
// themselves are kept by the app (a ride file per level in the data folder, or the time alone of
// a win through a respawn); the game only reads their times through the one set here, so it never
// reaches into the app.
#pragma once

#include <optional>
#include <string>

namespace korvane {

class RideTimes {
  public:
    virtual ~RideTimes() = default;
    // The time of the last win in this run, from the level's start to the finish across any
    // respawns at its checkpoints; none before the first.
    virtual std::optional<double> lastWinSeconds() const = 0;
    // The fastest win kept for `level` (1..30), none while the level has not been won.
    virtual std::optional<double> bestSeconds(int level) const = 0;
};

// Until the app sets its own (and after setRideTimes(nullptr)) one that knows no times is current.
RideTimes& rideTimes();
void setRideTimes(RideTimes* times);

// "1:05.38" for 65.38 s, "19.40 s" under a minute.
std::string rideTimeText(double seconds);

}  // namespace korvane
