// How many threads Mesa's software rasteriser (llvmpipe) starts, chosen before the GL does: it
// reads LP_NUM_THREADS once, as the driver loads.
#pragma once

namespace kv {

// The rasteriser threads for frames of width x height pixels in a process that may run on
// `usableCores` cores: a thread per core up to eight, fewer when the frame is too small to keep
// them busy.
int softwareRasteriserThreads(int usableCores, int width, int height);

// The cores this process may run on (its affinity, as taskset or a container sets it), at least 1.
int usableCores();

// Sets LP_NUM_THREADS for frames of width x height, unless the user set it already.
void chooseSoftwareRasteriserThreads(int width, int height);

}  // namespace kv
