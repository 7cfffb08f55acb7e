// Draws the laid-out user interface over the world: images (picture or flat
// colour with rounded corners and a soft top-lit shade, fill horizontal or
// radial), buttons (their image tinted by the button's state, with a soft drop
// shadow) and text labels. One vertex buffer per frame; a draw per texture run.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "platform/gl/font_atlas.h"
#include "platform/gl/shader.h"
#include "platform/gl/texture_cache.h"
#include "platform/screen.h"
#include "platform/widgets.h"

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
        Vec2 local;     // from the centre of the shape's full rectangle, pixels
        Vec2 halfSize;  // of that rectangle
        // corner radius, kind (0 picture, 1 glyph, 2 shadow), radial fill amount, radial origin (-1: none)
        float params[4];
    };
    // A run of vertices drawn with one texture: a picture, or a font atlas resolved when drawn.
    struct Run {
        GLuint texture;
        FontAtlas* atlas;
        size_t first;
        size_t count;
    };
    struct Quad {
        ui::ScreenRect full;       // the shape, for corners and fills
        ui::ScreenRect drawn;      // the part drawn (a horizontal fill cuts it)
        Vec2 uv0{0, 0}, uv1{1, 1}; // texture coordinates of `drawn`
        Color color;
        float radius = 0;
        float kind = 0;
        float radialAmount = 1;
        float radialOrigin = -1;
    };

    void addImage(const ui::UiElement& element, Resolution target);
    void addLabel(const ui::UiElement& element);
    void addQuad(const Quad& quad, GLuint texture, FontAtlas* atlas);

    TextureCache& textures_;
    FontLibrary& fonts_;
    ShaderProgram program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    GLuint pictureSampler_ = 0;
    GLuint glyphSampler_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    int drawCalls_ = 0;
};

}  // namespace kv::gl
