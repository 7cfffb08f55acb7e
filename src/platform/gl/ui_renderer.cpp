/*
 * Turns laid-out elements into textured triangles and paints them in one pass. draw() empties
 * vertices_ and runs_, then walks the elements in their given order; addImage() and addLabel()
 * describe shapes as quads, and addQuad() turns each visible one into six vertices. Neighbouring
 * quads with the same texture share a run, and a run becomes one draw call, so painting order is
 * kept while calls are saved. Shape details travel in the vertices, which lets a single shader
 * program paint pictures, glyphs and shadows without changing uniforms in between. Construction,
 * drawing and destruction all need the GL context to be current.
 */
#include "platform/gl/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/gl/text_layout.h"

namespace kv::gl {

namespace {

// Maps window pixels with y down to clip space with y up: on an 800 by 600 target, (0, 0) becomes
// (-1, 1) and (800, 600) becomes (1, -1). The attribute locations must match those set up in the
// constructor.
constexpr const char* vertexSource = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalfSize;
layout(location = 5) in vec4 aParams;
uniform vec2 uTarget;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalfSize;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vParams = aParams;
    gl_Position = vec4(aPosition.x / uTarget.x * 2.0 - 1.0, 1.0 - aPosition.y / uTarget.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* fragmentSource = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalfSize;
in vec4 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;

// Signed distance to a rectangle with rounded corners, negative inside.
float roundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - (halfSize - radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    float radius = vParams.x;
    float kind = vParams.y;
    vec4 colour = vColor;
    if (kind < 0.5) {
        colour *= texture(uTexture, vUv);
    } else if (kind < 1.5) {
        colour.a *= texture(uTexture, vUv).r;
    }
    if (kind > 1.5) {
        // A soft shadow: vParams.z is how far it fades out.
        float d = roundedBox(vLocal, vHalfSize, radius);
        colour.a *= 1.0 - smoothstep(-vParams.z, vParams.z, d);
    } else if (radius > 0.0) {
        colour.a *= clamp(0.5 - roundedBox(vLocal, vHalfSize, radius), 0.0, 1.0);
    }
    if (kind < 1.5 && vParams.w >= 0.0) {
        // Radial fill: clockwise from the top, right, bottom or left (y grows downwards).
        float angle = atan(vLocal.x, -vLocal.y) - vParams.w * 1.5707963;
        angle = mod(angle, 6.2831853);
        if (angle > vParams.z * 6.2831853) discard;
    }
    if (colour.a <= 0.0) discard;
    fragColor = colour;
}
)";

// Caps the channels at 1, since the shade in addQuad() goes up to 1.07, and leaves alpha alone so
// that shading never changes opacity.
Color scaled(const Color& c, float brightness) {
    return {std::min(c.r * brightness, 1.0f), std::min(c.g * brightness, 1.0f), std::min(c.b * brightness, 1.0f),
            c.a};
}

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

UiRenderer::UiRenderer(TextureCache& textures, FontLibrary& fonts)
    : textures_(textures), fonts_(fonts), program_("ui", vertexSource, fragmentSource) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    // The vertex array records the attribute layout together with the buffer bound at each
    // glVertexAttribPointer call, so both must be bound before the pointers are set.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
    const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, halfSize)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, params)));
    glBindVertexArray(0);
    // Pictures on widgets never repeat: clamping keeps their edges clean.
    for (GLuint* sampler : {&pictureSampler_, &glyphSampler_}) {
        glGenSamplers(1, sampler);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(*sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // Shrunken pictures blend between mip levels. Glyphs come from an atlas requested at their
    // pixel size, so they do without; a mipmap filter on a texture that lacks the levels would
    // make it incomplete.
    glSamplerParameteri(pictureSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(glyphSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

UiRenderer::~UiRenderer() {
    glDeleteSamplers(1, &pictureSampler_);
    glDeleteSamplers(1, &glyphSampler_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

// Invisible quads leave before a run is opened, so no run is ever empty.
void UiRenderer::addQuad(const Quad& q, GLuint texture, FontAtlas* atlas) {
    if (q.drawn.width <= 0 || q.drawn.height <= 0 || q.color.a <= 0) return;
    // Only the last run can grow. Textures A, B, A therefore make three runs, because joining the
    // two A quads would paint one of them on the wrong side of B.
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().atlas != atlas)
        runs_.push_back({texture, atlas, vertices_.size(), 0});
    // Measured from the full shape rather than the drawn part, so a half-filled bar keeps the
    // corners and radial centre of the whole one.
    const Vec2 centre = q.full.center();
    const Vec2 half(q.full.width * 0.5f, q.full.height * 0.5f);
    // Clockwise on screen from the top left; uvs follows the same order, and the index list below
    // splits the quad along the diagonal from 0 to 2.
    const Vec2 corners[4] = {q.drawn.min(), {q.drawn.max().x, q.drawn.y}, q.drawn.max(), {q.drawn.x, q.drawn.max().y}};
    const Vec2 uvs[4] = {q.uv0, {q.uv1.x, q.uv0.y}, q.uv1, {q.uv0.x, q.uv1.y}};
    // Flat panels get a gentle top-lit shade; pictures and glyphs keep their colours.
    const bool shaded = q.kind == 0 && texture == textures_.white().id;
    for (int i : {0, 1, 2, 0, 2, 3}) {
        Vertex v;
        v.position = corners[i];
        v.uv = uvs[i];
        // Runs from 1.07 at the top edge to 0.93 at the bottom of the full shape. The lower bound
        // of 1 on the height avoids dividing by zero or a tiny value.
        const float brightness = shaded ? 1.07f - 0.14f * (corners[i].y - q.full.y) / std::max(q.full.height, 1.0f) : 1;
        v.color = scaled(q.color, brightness);
        v.local = corners[i] - centre;
        v.halfSize = half;
        v.params[0] = q.radius;
        v.params[1] = q.kind;
        v.params[2] = q.radialAmount;
        v.params[3] = q.radialOrigin;
        vertices_.push_back(v);
    }
    runs_.back().count += 6;
}

void UiRenderer::addImage(const ui::UiElement& element, Resolution target) {
    const ui::Image& image = *element.image;
    Color color = image.color;
    if (element.button) color = times(color, element.button->tint());
    const ui::ScreenRect& rect = element.rect;
    const bool flat = image.picture.empty();
    // One pixel of slack absorbs rounding in the layout: at a target width of 1920, a width of
    // 1919 still counts as covering.
    const bool coversWindow = rect.width >= float(target.width) - 1 && rect.height >= float(target.height) - 1;

    Quad q;
    q.full = rect;
    q.drawn = rect;
    q.color = color;
    // Flat panels and buttons get rounded corners, except covers over the whole window.
    if (flat && !coversWindow) q.radius = std::min(12.0f * element.scale, 0.3f * std::min(rect.width, rect.height));
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.fillMethod == ui::FillMethod::horizontal) {
        // The rectangle and its texture coordinates are cut together, so the picture is cropped
        // and not squeezed. At width 200 and amount 0.25, 50 pixels remain; with origin 1 they
        // start 150 pixels in and u starts at 0.75.
        q.drawn.width = rect.width * amount;
        if (image.fillOrigin == 1) {
            q.drawn.x = rect.x + rect.width - q.drawn.width;
            q.uv0.x = 1 - amount;
        } else {
            q.uv1.x = amount;
        }
    } else if (image.fillMethod == ui::FillMethod::radial) {
        // The shader discards only angles greater than the amount, so an amount of 0 would still
        // leave pixels at angle 0.
        if (amount <= 0) return;
        q.radialAmount = amount;
        // Counts quarter turns clockwise from the top. Negative values are kept for "no radial
        // fill", hence the clamp.
        q.radialOrigin = float(std::clamp(image.fillOrigin, 0, 3));
    }

    if (element.button && color.a > 0) {
        Quad shadow = q;
        const float blur = 5.0f * element.scale;
        shadow.full.y += 3.0f * element.scale;
        // Grown by the blur on each side of the already lowered shape, to leave room for the fade.
        // At scale 2 the shadow sits 6 pixels lower and reaches 10 pixels further out.
        shadow.drawn = {shadow.full.x - blur, shadow.full.y - blur, shadow.full.width + 2 * blur,
                        shadow.full.height + 2 * blur};
        // Follows the button's own alpha, so a fading button takes its shadow along.
        shadow.color = {0, 0, 0, 0.28f * color.a};
        shadow.kind = 2;
        // For kind 2 the shader reads this slot as the fade distance, not as a fill amount.
        shadow.radialAmount = blur;
        shadow.radialOrigin = -1;
        shadow.radius = std::max(q.radius, 2.0f * element.scale);
        // Added before the button so that the button covers it. Filled images get none, as the
        // shadow has the outline of the whole shape.
        if (image.fillMethod == ui::FillMethod::none) addQuad(shadow, textures_.white().id, nullptr);
    }
    addQuad(q, textures_.get(image.picture.path).id, nullptr);
}

void UiRenderer::addLabel(const ui::UiElement& element) {
    const ui::TextLabel& label = *element.label;
    // The size is fixed in whole window pixels before the atlas is chosen: font size 20 at scale
    // 1.5 asks for 30.
    const int pixels = int(std::lround(float(label.fontSize) * element.scale));
    if (label.text.empty() || pixels < 1 || label.color.a <= 0) return;
    FontAtlas* font = fonts_.atlas(label.font.path, pixels);
    if (!font) return;
    const ui::ScreenRect& rect = element.rect;
    const std::vector<TextLine> lines = layOutText(*font, label.text, rect.width);
    const float blockHeight = font->lineHeight() * float(lines.size());
    // Placement is the share of spare room left above the block: 100 pixels of height, a block of
    // 40 and a placement of 0.5 start the text 30 down. Rounding here and below keeps glyphs on
    // whole pixels, where filtering does not blur them.
    const float top = std::round(rect.y + (rect.height - blockHeight) * label.verticalPlacement());
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        // Worked out per line, so lines of different widths are each aligned on their own.
        const float left = std::round(rect.x + (rect.width - line.width) * label.horizontalPlacement());
        const float baseline = std::round(top + font->ascent() + font->lineHeight() * float(i));
        for (const PlacedGlyph& placed : line.glyphs) {
            const Glyph& g = *placed.glyph;
            if (g.right <= g.left) continue;
            const float x = left + std::round(placed.x);
            Quad q;
            q.full = q.drawn = {x + g.left, baseline + g.top, g.right - g.left, g.bottom - g.top};
            q.uv0 = {g.u0, g.v0};
            q.uv1 = {g.u1, g.v1};
            q.color = label.color;
            // Kind 1 takes only the red channel of the atlas as coverage; the colour comes from
            // the label.
            q.kind = 1;
            addQuad(q, 0, font);
        }
    }
}

void UiRenderer::draw(const std::vector<ui::UiElement>& elements, Resolution target) {
    vertices_.clear();
    runs_.clear();
    drawCalls_ = 0;
    for (const ui::UiElement& element : elements) {
        // The image goes first so that an element's text lies on top of its own background.
        if (element.image) addImage(element, target);
        if (element.label) addLabel(element);
    }
    if (vertices_.empty()) return;

    // All quads lie at the same depth, so order alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(program_.uniform("uTarget"), float(target.width), float(target.height));
    glUniform1i(program_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    for (const Run& run : runs_) {
        // A bound sampler overrides the texture's own filter and wrap settings.
        glBindSampler(0, run.atlas ? glyphSampler_ : pictureSampler_);
        glBindTexture(GL_TEXTURE_2D, run.atlas ? run.atlas->texture() : run.texture);
        glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
        ++drawCalls_;
    }
    // Unbound again, or later drawing through unit 0 would keep these settings instead of its
    // textures' own.
    glBindSampler(0, 0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace kv::gl
