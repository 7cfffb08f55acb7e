/*
 * Blocks the calling thread until a GL fence signals or a steady-clock time arrives; under
 * Emscripten both waits return at once.
 */
#include "platform/window/sdl/frame_pacing.h"

#include <epoxy/gl.h>

#include <thread>

namespace kv {

#ifdef __EMSCRIPTEN__

void waitForGl(__GLsync*) {}

void sleepUntilFrameSlot(std::chrono::steady_clock::time_point) {}

#else

void waitForGl(__GLsync* fence) {
    // The flush bit submits the fence itself, without which an endless wait might not end.
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
}

void sleepUntilFrameSlot(std::chrono::steady_clock::time_point slot) {
    std::this_thread::sleep_until(slot);
}

#endif

}  // namespace kv
