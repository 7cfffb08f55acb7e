/*
 * Gathers the particles of all effects into two lists, blended and additive, and draws each list
 * with one instanced call. Every draw refills the lists, sorts the blended one by distance from
 * the eye, sets the blending state and streams the sprites through one shared buffer. The two
 * lists are members so that their memory is reused from draw to draw.
 */
#include "platform/render/gl/particle_renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/gl/shader_sources.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/game_object.h"

namespace kv::gl {

namespace {

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

ParticleRenderer::ParticleRenderer()
    : program_("particles", shaders::particlesVertex, shaders::particlesFragment) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Sprite), at(offsetof(Sprite, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(Sprite), at(offsetof(Sprite, size)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite), at(offsetof(Sprite, color)));
    // All three attributes advance once per instance, so the four vertices of a sprite read the
    // same position, size and colour.
    for (GLuint a = 0; a < 3; ++a) glVertexAttribDivisor(a, 1);
    glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void ParticleRenderer::draw(const RenderScene& scene, const Camera& camera,
                            const Mat4& viewProjection, int stride) {
    stride = std::max(stride, 1);
    // Size is a length, so it grows by the root of the stride: with a stride of 4, a quarter of
    // the particles are drawn at twice the size, four times the area.
    const float grow = std::sqrt(float(stride));
    drawCalls_ = 0;
    blended_.clear();
    additive_.clear();
    for (const ParticleEffect* effect : scene.particleEffects()) {
        std::vector<Sprite>& out = effect->blend == ParticleBlend::additive ? additive_ : blended_;
        // The floor keeps a lifetime of zero from dividing by zero below.
        const float lifetime = std::max(effect->lifetime, 1e-4f);
        const std::vector<ParticleEffect::Particle>& particles = effect->particles();
        for (size_t i = 0; i < particles.size(); i += size_t(stride)) {
            const ParticleEffect::Particle& p = particles[i];
            const float t = std::clamp(p.age / lifetime, 0.0f, 1.0f);
            out.push_back({p.position, (effect->size + (effect->endSize - effect->size) * t) * grow,
                           mix(effect->startColor, effect->endColor, t)});
        }
    }
    // Leaves before any GL state is touched, with the draw count already back at 0.
    if (blended_.empty() && additive_.empty()) return;

    const glm::mat3 rotation = glm::mat3_cast(camera.viewRotation());
    const Vec3 eye = camera.eyePosition();
    // Blending depends on order, so sprites of different effects are sorted together, by squared
    // distance to spare the root. The additive list needs no sorting, since sums come out the same
    // in any order.
    std::sort(blended_.begin(), blended_.end(), [&](const Sprite& a, const Sprite& b) {
        return glm::dot(a.position - eye, a.position - eye) >
               glm::dot(b.position - eye, b.position - eye);
    });
    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3f(program_.uniform("uRight"), rotation[0].x, rotation[0].y, rotation[0].z);
    glUniform3f(program_.uniform("uUp"), rotation[1].x, rotation[1].y, rotation[1].z);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Sprites are tested against the depth already drawn but write none, so they do not cut holes
    // into one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawSprites(blended_);
    // Colour is added in proportion to the sprite's alpha, while the target's own alpha stays as
    // it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    drawSprites(additive_);
    // Depth writing has to come back on, because a later depth clear obeys this mask too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void ParticleRenderer::drawSprites(std::vector<Sprite>& sprites) {
    if (sprites.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Gives the buffer new storage each time, so the additive upload does not disturb sprites the
    // previous draw may still be reading. The vertex array stays valid, as the buffer's name does
    // not change.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sprites.size() * sizeof(Sprite)), sprites.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(sprites.size()));
    ++drawCalls_;
}

}  // namespace kv::gl
