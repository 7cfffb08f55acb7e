// An off-screen colour and depth target the world is drawn into at a share of the
// window's size, then stretched over the window's back buffer, so a software rasteriser
// shades fewer pixels while the interface is still drawn at the window's own.
#pragma once

#include <epoxy/gl.h>

#include <memory>

#include "platform/render/gl/shader.h"
#include "platform/window/screen.h"

namespace kv::gl {

class ScaledTarget {
  public:
    ScaledTarget();
    ~ScaledTarget();
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;

    // Binds the target at `size` pixels (remade when the size changes) with the viewport
    // over all of it. Throws std::runtime_error when the GL cannot make it.
    void bind(Resolution size);
    // Stretches what was drawn over the back buffer of `window` pixels, smoothed, and
    // leaves the back buffer bound. A textured triangle: a software rasteriser's blit
    // between the two formats costs several times as much (measured: 25 ms of CPU a frame
    // against 3 at 1280 x 720).
    void presentTo(Resolution window) const;
    Resolution size() const { return size_; }
    // Frees the target's pixels (a full-scale quality draws straight into the back buffer);
    // the next bind makes it again.
    void release();

  private:
    Resolution size_;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;  // a texture, sampled when stretched
    GLuint depth_ = 0;
    GLuint emptyVao_ = 0;  // the triangle's corners come from gl_VertexID
    std::unique_ptr<ShaderProgram> stretch_;
};

// The world's share of a window of `window` pixels at `scale` (at least a pixel each way).
Resolution scaledSize(Resolution window, float scale);

}  // namespace kv::gl
