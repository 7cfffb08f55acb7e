// The physics determinism test's bike run as a program of its own, so each run
// starts in a fresh process. Writes "<state hash> <distance> <ground hits>" to
// the file named by its argument.
#include <cstdio>
#include <fstream>

#include "platform/physics/bike_run.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    const kv::test::BikeRunResult r = kv::test::runBike(30);
    std::ofstream out(argv[1]);
    out << r.stateHash << ' ' << r.distance << ' ' << r.groundHits << '\n';
    return out ? 0 : 1;
}
