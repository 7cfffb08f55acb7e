// What the last frame drew, for benchmarks and tests (no GL types, so the app may read it).
#pragma once

namespace kv::gl {

struct FrameCounts {
    int drawCalls = 0;
    int instances = 0;
    int cameras = 0;
    int uiElements = 0;
};

}  // namespace kv::gl
