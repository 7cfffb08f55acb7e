#include "platform/window/sdl/frame_heap.h"

#include <cstdlib>  // defines __GLIBC__ with the C library's own headers

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kv {

#if defined(__GLIBC__)
namespace {

constexpr int megabyte = 1024 * 1024;
// Free memory at the top of the heap is given back only past this: a frame's worth stays.
constexpr int trimThreshold = 128 * megabyte;
// The heap grows by this much more than asked, so a frame's growth is one step, not dozens.
constexpr int topPad = 8 * megabyte;
// Blocks up to this come from the heap and are reused, not mapped and unmapped each frame.
constexpr int mapThreshold = 32 * megabyte;

}  // namespace
#endif

void keepHeapBetweenFrames() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
    mallopt(M_TOP_PAD, topPad);
    mallopt(M_MMAP_THRESHOLD, mapThreshold);
#endif
}

}  // namespace kv
