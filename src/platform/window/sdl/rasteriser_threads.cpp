#include "platform/window/sdl/rasteriser_threads.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace kv {

namespace {

// The rasteriser shares a frame out in tiles of 64 x 64 pixels; a thread with fewer than this
// many of them spends more on its share of the set-up than it saves.
constexpr long tilesPerThread = 16;
constexpr long tileSide = 64;
// On fifteen cores 15 threads drew no more frames than 6 or 8, and cost more at the frame cap.
constexpr int mostThreads = 8;

}  // namespace

int softwareRasteriserThreads(int usableCores, int width, int height) {
    const long tiles = ((std::max(width, 1) + tileSide - 1) / tileSide) *
                       ((std::max(height, 1) + tileSide - 1) / tileSide);
    const int forFrame = int(std::max(1L, tiles / tilesPerThread));
    return std::clamp(std::min(usableCores, forFrame), 1, mostThreads);
}

int usableCores() {
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
#endif
    return int(std::max(1U, std::thread::hardware_concurrency()));
}

void chooseSoftwareRasteriserThreads(int width, int height) {
    const std::string threads =
        std::to_string(softwareRasteriserThreads(usableCores(), width, height));
    setenv("LP_NUM_THREADS", threads.c_str(), 0);
}

}  // namespace kv
