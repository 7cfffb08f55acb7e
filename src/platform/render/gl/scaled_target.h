// An off-screen colour and depth target the world is drawn into at a share of the
// window's size, then stretched over the window's back buffer, so a software rasteriser
// shades fewer pixels while the interface is still drawn at the window's own.
#pragma once

#include <epoxy/gl.h>

#include "platform/window/screen.h"

namespace kv::gl {

class ScaledTarget {
  public:
    ScaledTarget() = default;
    ~ScaledTarget();
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;

    // Binds the target at `size` pixels (remade when the size changes) with the viewport
    // over all of it. Throws std::runtime_error when the GL cannot make it.
    void bind(Resolution size);
    // Stretches what was drawn over the back buffer of `window` pixels, smoothed, and
    // leaves the back buffer bound.
    void presentTo(Resolution window) const;
    Resolution size() const { return size_; }

  private:
    void release();

    Resolution size_;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
};

// The world's share of a window of `window` pixels at `scale` (at least a pixel each way).
Resolution scaledSize(Resolution window, float scale);

}  // namespace kv::gl
