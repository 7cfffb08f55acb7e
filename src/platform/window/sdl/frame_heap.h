// The C heap set up for drawing frames with a software rasteriser.
#pragma once

namespace kv {

// Mesa's software rasteriser allocates and frees the same buffers every frame; glibc's defaults
// give the top of the heap back after each frame and map its larger blocks afresh, so every
// frame grows the heap again and faults its pages in. Called before the GL starts, this keeps
// freed memory for the next frame instead. Memory at its peak stays the same.
void keepHeapBetweenFrames();

}  // namespace kv
