// How many threads the software rasteriser is given: a thread per core the process may use,
// fewer for a frame too small to share out.
#include "platform/window/sdl/rasteriser_threads.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(RasteriserThreads, OneThreadForEachCoreTheProcessMayUse) {
    for (const int cores : {1, 2, 4, 6, 8})
        EXPECT_EQ(softwareRasteriserThreads(cores, 1280, 720), cores) << cores << " cores";
    EXPECT_EQ(softwareRasteriserThreads(6, 2532, 1170), 6);
}

TEST(RasteriserThreads, ASmallFrameKeepsFewerThreadsThanThereAreCores) {
    // 640 x 360 is 10 x 6 tiles of 64 pixels: three threads of 16 tiles or more.
    EXPECT_EQ(softwareRasteriserThreads(8, 640, 360), 3);
    EXPECT_EQ(softwareRasteriserThreads(8, 64, 64), 1);
}

TEST(RasteriserThreads, ManyCoresStopAtEightThreads) {
    EXPECT_EQ(softwareRasteriserThreads(15, 1280, 720), 8);
    EXPECT_EQ(softwareRasteriserThreads(64, 3840, 2160), 8);
}

TEST(RasteriserThreads, NoCoreOrNoFrameStillGivesOneThread) {
    EXPECT_EQ(softwareRasteriserThreads(0, 1280, 720), 1);
    EXPECT_EQ(softwareRasteriserThreads(4, 0, 0), 1);
}

TEST(RasteriserThreads, TheProcessMayUseAtLeastOneCore) {
    EXPECT_GE(usableCores(), 1);
}

}  // namespace
}  // namespace kv::test
