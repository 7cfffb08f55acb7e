// The whole frame on an OpenGL ES 3.0 context: the world through every enabled
// camera in order, then the user interface, into the window's back buffer. Below High
// quality the world is drawn smaller off screen and stretched over the window first.
#pragma once

#include <memory>
#include <optional>

#include "platform/render/gl/font_atlas.h"
#include "platform/render/gl/frame_counts.h"
#include "platform/render/gl/scaled_target.h"
#include "platform/render/gl/texture_cache.h"
#include "platform/render/gl/ui_renderer.h"
#include "platform/render/gl/world_renderer.h"
#include "platform/scene/world.h"
#include "platform/window/screen.h"

namespace kv::gl {

class Renderer {
  public:
    // Needs a current GL ES 3.0 context (throws std::runtime_error naming what failed).
    Renderer();

    // Draws `world` at `size` pixels. The UI is laid out at `uiLayoutSize` (the
    // window in pointer coordinates) and stretched to `size` where pixels are denser.
    void drawFrame(const World& world, Resolution size, Vec2 uiLayoutSize);
    const FrameCounts& counts() const { return counts_; }
    // The pixels the world was drawn at in the last frame (the window's at full scale).
    Resolution worldSize() const { return worldSize_; }

  private:
    TextureCache textures_;
    FontLibrary fonts_;
    WorldRenderer world_;
    UiRenderer ui_;
    ScaledTarget scaledWorld_;
    Resolution worldSize_;
    FrameCounts counts_;
};

}  // namespace kv::gl
