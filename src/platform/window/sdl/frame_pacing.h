// What holds a frame back on the desktop and never in a browser. A browser runs each frame from
// its own animation callback, at the display's pace, and draws the frames its GL was handed: a
// wait for the GL there returns at once (WebGL never waits), and a sleep on its main thread is a
// busy wait that stalls the page.
#pragma once

#include <chrono>

struct __GLsync;

namespace kv {

// Until the GL has drawn everything before `fence`.
void waitForGl(__GLsync* fence);
// Until `slot` (the next frame's start at the frame cap).
void sleepUntilFrameSlot(std::chrono::steady_clock::time_point slot);

}  // namespace kv
