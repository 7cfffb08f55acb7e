// Draws the laid-out user interface over the world: images (picture or flat
// colour with rounded corners and a soft top-lit shade, fill horizontal or
// radial), buttons (their image tinted by the button's state, with a soft drop
// shadow) and text labels. One vertex buffer per frame; a draw per texture run. A flat cover
// over the whole window (a panel's dimming) takes a cheaper program that draws the same pixels.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/gl/font_atlas.h"
#include "platform/render/gl/shader.h"
#include "platform/render/gl/texture_cache.h"
#include "platform/ui/widgets.h"
#include "platform/window/screen.h"

namespace kv::gl {

class UiRenderer {
  public:
    UiRenderer(TextureCache& textures, FontLibrary& fonts);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void draw(const std::vector<ui::UiElement>& elements, Resolution target);
    int drawCalls() const { return drawCalls_; }

  private:
    struct Vertex {
        Vec2 position;  // window pixels, y down
        Vec2 uv;
        Color color;
        Vec2 local;     // from the centre of the shape's full rectangle, pixels (turned for radial
                        // fills)
        Vec2 halfSize;  // of that rectangle (turned the same way)
        // corner radius, shadow softness (0: a crisp edge), radial fill limit, radial fill on (1)
        // or off (0)
        float params[4];
    };
    // A run of vertices drawn with one texture: a picture, or a font atlas resolved when drawn;
    // or flat covers over the whole window, drawn with the cheaper cover program.
    struct Run {
        GLuint texture;
        FontAtlas* atlas;
        bool cover;
        size_t first;
        size_t count;
    };
    struct Quad {
        ui::ScreenRect full;        // the shape, for corners and fills
        ui::ScreenRect drawn;       // the part drawn (a horizontal fill cuts it)
        Vec2 uv0{0, 0}, uv1{1, 1};  // texture coordinates of `drawn`
        Color color;
        float radius = 0;
        float softness = 0;
        bool shaded = false;  // a flat panel: lighter at the top
        float radialAmount =
            -1;  // 0..1 of a turn clockwise from `radialOrigin`, or -1: no radial fill
        int radialOrigin = 0;  // top, right, bottom, left
    };

    void addImage(const ui::UiElement& element, Resolution target);
    void addLabel(const ui::UiElement& element);
    void addQuad(const Quad& quad, GLuint texture, FontAtlas* atlas, bool cover = false);

    TextureCache& textures_;
    FontLibrary& fonts_;
    ShaderProgram program_;
    ShaderProgram coverProgram_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    GLuint sampler_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    int drawCalls_ = 0;
};

}  // namespace kv::gl
