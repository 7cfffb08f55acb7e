// Prints how the bike feels with the bike-and-rider template as it stands in
// assets/: the coast and top speed on the flat, how soon a released lean stops
// turning it in the air, and the back flips off level 1's kicker by lean-back hold
// and frame length. Run it after a change to the bike's scene values.
#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/feel_measures.h"

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const feel::Coast coast = feel::coastOnTheFlat();
    std::printf("top speed %.2f m/s; from 10 m/s it %s %.1f m in %.1f s\n", coast.topSpeed,
                coast.stopped ? "stops after" : "still rolls after", coast.distance, coast.seconds);
    for (float lean : {0.2f, 0.4f, 0.6f}) {
        const feel::Release r = feel::releaseInTheAir(lean);
        const std::string stop = r.stopSeconds < 0
                                     ? std::string("still turning when it lands")
                                     : fmt::format("under 0.5 rad/s after {:.2f} s", r.stopSeconds);
        std::printf("lean back %.1f s, let go at %.2f rad/s: %.2f rad/s half a second later, %s\n",
                    lean, r.turnAtRelease, r.turnAfterHalf, stop.c_str());
    }
    std::vector<float> holds;
    for (int tenth = 1; tenth <= 26; ++tenth) holds.push_back(float(tenth) / 10);
    std::string table;
    const float window = feel::backFlipWindow(holds, {1.0f / 30, 1.0f / 40, 1.0f / 60}, &table);
    std::printf("%sback flip window at every frame length: %.1f s\n", table.c_str(), window);
    return 0;
}
