/*
 * Turns the interface into one list of triangles on the CPU and draws it in runs. draw() walks the
 * elements in order, so later ones lie over earlier ones; addImage and addLabel shape quads, and
 * addQuad appends six vertices for each and extends or opens a run. The shape (half size, radius,
 * softness, fill limit) travels in the vertices, so only a change of texture, atlas or cover
 * program starts a new run. Runs index into vertices_, so draw() clears both lists together.
 */
#include "platform/render/gl/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/constants.hpp>

#include "platform/render/gl/shader_sources.h"
#include "platform/render/gl/text_layout.h"

namespace kv::gl {

namespace {

// Clamped at 1 because the shade goes above it: 0.95 at brightness 1.07 would be 1.0165. Alpha is
// left alone, so shading does not change how see-through a panel is.
Color scaled(const Color& c, float brightness) {
    return {std::min(c.r * brightness, 1.0f), std::min(c.g * brightness, 1.0f),
            std::min(c.b * brightness, 1.0f), c.a};
}

Color times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

UiRenderer::UiRenderer(TextureCache& textures, FontLibrary& fonts)
    : textures_(textures),
      fonts_(fonts),
      program_("ui", shaders::uiVertex, shaders::uiFragment),
      coverProgram_("ui cover", shaders::uiVertex, shaders::uiCoverFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    // Attribute pointers record the buffer bound at the time, so it is bound before they are set;
    // its storage comes later, in draw().
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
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
    // Widgets show pictures near their own size, so one bilinear level is enough.
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

UiRenderer::~UiRenderer() {
    glDeleteSamplers(1, &sampler_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

// The pseudo-angle the fragment shader compares with, of a fraction of a turn clockwise from the
// top.
float turnOf(float fraction) {
    // A full turn has the same angle as none, so it gets the top of the range instead of falling
    // to 0.
    if (fraction >= 1) return 4;
    const float angle = fraction * glm::two_pi<float>();
    const Vec2 p(std::sin(angle), -std::cos(angle));  // y down
    // Position along a diamond, not a true angle: 0.25 of a turn gives 1, 0.5 gives 2, and 0.75
    // gives -1, moved up to 3. In between it grows steadily but not evenly (1/12 gives 0.366, not
    // 0.333), which is enough for comparing two values made the same way.
    const float t = p.x / (std::fabs(p.x) + std::fabs(p.y));
    const float a = p.y <= 0 ? t : (p.x >= 0 ? 2 - t : -2 - t);
    return a < 0 ? a + 4 : a;
}

// Turns a vector by quarter turns anticlockwise on screen, so that a fill starting at
// that side starts at the top.
Vec2 quarterTurns(Vec2 v, int turns) {
    // One turn takes right (1, 0) to (0, -1), which is up as y runs down; bottom needs two turns,
    // left three.
    for (int i = 0; i < turns; ++i) v = {v.y, -v.x};
    return v;
}

void UiRenderer::addQuad(const Quad& q, GLuint texture, FontAtlas* atlas, bool cover) {
    if (q.drawn.width <= 0 || q.drawn.height <= 0 || q.color.a <= 0) return;
    // Only the last run may grow, because blending depends on order: textures A, B, A make three
    // runs.
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().atlas != atlas ||
        runs_.back().cover != cover)
        runs_.push_back({texture, atlas, cover, vertices_.size(), 0});
    const Vec2 centre = q.full.center();
    const bool radial = q.radialAmount >= 0;
    const int turns = radial ? q.radialOrigin : 0;
    // An odd number of turns swaps the sides: 200 by 100 has half size (100, 50), turned once (50,
    // -100), hence the abs.
    const Vec2 half =
        glm::abs(quarterTurns(Vec2(q.full.width * 0.5f, q.full.height * 0.5f), turns));
    const float limit = radial ? turnOf(q.radialAmount) : 4;
    const Vec2 corners[4] = {
        q.drawn.min(), {q.drawn.max().x, q.drawn.y}, q.drawn.max(), {q.drawn.x, q.drawn.max().y}};
    const Vec2 uvs[4] = {q.uv0, {q.uv1.x, q.uv0.y}, q.uv1, {q.uv0.x, q.uv1.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        Vertex v;
        v.position = corners[i];
        v.uv = uvs[i];
        // Runs from 1.07 at the top of the full shape to 0.93 at its bottom.
        const float brightness =
            q.shaded ? 1.07f - 0.14f * (corners[i].y - q.full.y) / std::max(q.full.height, 1.0f)
                     : 1;
        v.color = scaled(q.color, brightness);
        // Measured from the centre of the full shape even when the drawn part is smaller or
        // larger, so corners and shadow edges keep to the shape.
        v.local = quarterTurns(corners[i] - centre, turns);
        v.halfSize = half;
        v.params[0] = q.radius;
        v.params[1] = q.softness;
        v.params[2] = limit;
        v.params[3] = radial ? 1.0f : 0.0f;
        vertices_.push_back(v);
    }
    runs_.back().count += 6;
}

void UiRenderer::addImage(const ui::UiElement& element, Resolution target) {
    const ui::Image& image = *element.image;
    Color color = image.color;
    if (element.tintedBy) color = times(color, element.tintedBy->tint());
    const ui::ScreenRect& rect = element.rect;
    const bool flat = image.picture.empty();
    const bool coversWindow =
        rect.width >= float(target.width) - 1 && rect.height >= float(target.height) - 1;
    // Every pixel centre of the window at least half a pixel inside: each is covered wholly.
    const bool holdsWindow = rect.x <= 0 && rect.y <= 0 && rect.x + rect.width >= target.width &&
                             rect.y + rect.height >= target.height;

    Quad q;
    q.full = rect;
    q.drawn = rect;
    q.color = color;
    // Flat panels and buttons get rounded corners, except covers over the whole window.
    q.shaded = flat;
    // At most 0.3 of the shorter side: a 200 by 30 button at scale 1 gets 9, not 12.
    if (flat && !coversWindow)
        q.radius = std::min(12.0f * element.scale, 0.3f * std::min(rect.width, rect.height));
    const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // The picture is uncovered, not squeezed: with x 100, width 200, amount 0.25 and origin 1, the
    // drawn part is 50 wide at x 250 and its texture starts at 0.75. An amount of 0 leaves no
    // width, and addQuad drops the quad.
    if (image.fillMethod == ui::FillMethod::horizontal) {
        q.drawn.width = rect.width * amount;
        if (image.fillOrigin == 1) {
            q.drawn.x = rect.x + rect.width - q.drawn.width;
            q.uv0.x = 1 - amount;
        } else {
            q.uv1.x = amount;
        }
    } else if (image.fillMethod == ui::FillMethod::radial) {
        if (amount <= 0) return;
        q.radialAmount = amount;
        q.radialOrigin = std::clamp(image.fillOrigin, 0, 3);
    }
    // The filled part of a flat bar is rounded at its growing end as well, not cut square.
    if (flat && image.fillMethod == ui::FillMethod::horizontal) {
        q.full = q.drawn;
        // A radius over half the width would not fit: a bar filled to 10 pixels gets 5 at most.
        q.radius = std::min(q.radius, 0.5f * q.drawn.width);
    }

    // Solid buttons cast a soft shadow; see-through ones would only show it through themselves.
    if (element.button && color.a > 0.9f) {
        Quad shadow = q;
        const float blur = 5.0f * element.scale;
        shadow.full.y += 3.0f * element.scale;
        // Grown by the blur on each side to give the soft edge room, while `full` keeps the
        // button's size: 100 wide at scale 1 is drawn 110 wide.
        shadow.drawn = {shadow.full.x - blur, shadow.full.y - blur, shadow.full.width + 2 * blur,
                        shadow.full.height + 2 * blur};
        shadow.color = {0, 0, 0, 0.28f};
        shadow.softness = blur;
        shadow.shaded = false;
        shadow.radius = std::max(q.radius, 2.0f * element.scale);
        if (image.fillMethod == ui::FillMethod::none)
            addQuad(shadow, textures_.white().id, nullptr);
    }
    // A rectangle that holds the window also passes coversWindow, so a cover has no rounded
    // corners for the cheaper program to miss.
    const bool cover = flat && image.fillMethod == ui::FillMethod::none && holdsWindow;
    addQuad(q, textures_.get(image.picture.path).id, nullptr, cover);
}

void UiRenderer::addLabel(const ui::UiElement& element) {
    const ui::TextLabel& label = *element.label;
    const int pixels = int(std::lround(float(label.fontSize) * element.scale));
    if (label.text.empty() || pixels < 1 || label.color.a <= 0) return;
    FontAtlas* font = fonts_.atlas(label.font.path, pixels);
    if (!font) return;
    const ui::ScreenRect& rect = element.rect;
    const std::vector<TextLine> lines = layOutText(*font, label.text, rect.width);
    const float blockHeight = font->lineHeight() * float(lines.size());
    // The spare height is shared out by the placement: a block of 40 in a rectangle of 100 placed
    // at 0.5 starts 30 down. Rounding keeps glyphs on whole pixels.
    const float top = std::round(rect.y + (rect.height - blockHeight) * label.verticalPlacement());
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        const float left =
            std::round(rect.x + (rect.width - line.width) * label.horizontalPlacement());
        const float baseline = std::round(top + font->ascent() + font->lineHeight() * float(i));
        for (const PlacedGlyph& placed : line.glyphs) {
            const Glyph& g = *placed.glyph;
            // Glyphs without area, such as a space, need no quad; the pen positions already allow
            // for them.
            if (g.right <= g.left) continue;
            const float x = left + std::round(placed.x);
            Quad q;
            q.full = q.drawn = {x + g.left, baseline + g.top, g.right - g.left, g.bottom - g.top};
            q.uv0 = {g.u0, g.v0};
            q.uv1 = {g.u1, g.v1};
            q.color = label.color;
            // Texture 0 stands in for the atlas, whose texture draw() asks for after every label
            // has been laid out.
            addQuad(q, 0, font);
        }
    }
}

void UiRenderer::draw(const std::vector<ui::UiElement>& elements, Resolution target) {
    vertices_.clear();
    runs_.clear();
    drawCalls_ = 0;
    for (const ui::UiElement& element : elements) {
        if (element.image) addImage(element, target);
        if (element.label) addLabel(element);
    }
    if (vertices_.empty()) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target's alpha is not lowered: 0.5 over 1 gives 0.5 + 0.5 =
    // 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(program_.uniform("uTarget"), float(target.width), float(target.height));
    glUniform1i(program_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, sampler_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    ShaderProgram* used = &program_;
    for (const Run& run : runs_) {
        ShaderProgram* wanted = run.cover ? &coverProgram_ : &program_;
        if (wanted != used) {
            wanted->use();
            // Uniforms belong to a program, so the size must be set again after a switch.
            glUniform2f(wanted->uniform("uTarget"), float(target.width), float(target.height));
            used = wanted;
        }
        glBindTexture(GL_TEXTURE_2D, run.atlas ? run.atlas->texture() : run.texture);
        glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
        ++drawCalls_;
    }
    // A bound sampler overrides the settings of textures on its unit, so leaving it would change
    // how later passes read theirs.
    glBindSampler(0, 0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace kv::gl
