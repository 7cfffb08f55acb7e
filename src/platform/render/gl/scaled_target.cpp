/*
 * Holds one framebuffer with a colour texture and a depth renderbuffer, and copies the colour over
 * the window with a single draw. A frame calls bind, draws the world, then calls presentTo, which
 * relies on the program and texture that bind made. A zero framebuffer_ means no target is held.
 */
#include "platform/render/gl/scaled_target.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/render/gl/shader_sources.h"

namespace kv::gl {

// Rounds to the nearest pixel, halves upwards: 1366 x 768 at 0.75 gives 1025 x 576. The floor of 1
// keeps a tiny or minimised window from asking for an empty texture.
Resolution scaledSize(Resolution window, float scale) {
    return {std::max(1, int(std::lround(float(window.width) * scale))),
            std::max(1, int(std::lround(float(window.height) * scale)))};
}

ScaledTarget::ScaledTarget() {
    glGenVertexArrays(1, &emptyVao_);
}

ScaledTarget::~ScaledTarget() {
    release();
    glDeleteVertexArrays(1, &emptyVao_);
}

// Zeroed handles make a repeated call return at once, and the reset size_ makes the next bind see
// a different size and build the target again.
void ScaledTarget::release() {
    if (!framebuffer_) return;
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &colour_);
    glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = colour_ = depth_ = 0;
    size_ = {};
}

void ScaledTarget::bind(Resolution size) {
    // Made with the first target, so a quality drawn at full scale never compiles it.
    if (!stretch_)
        stretch_ = std::make_unique<ShaderProgram>("stretch", shaders::stretchVertex,
                                                   shaders::stretchFragment);
    // glTexStorage2D fixes a texture's size for its lifetime, so a resize needs new objects rather
    // than new storage in the old ones.
    if (size != size_) {
        release();
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenTextures(1, &colour_);
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.width, size.height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        // size_ is still at its default here, so after a failure the next bind tries again instead
        // of using a target that was never completed.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            release();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            throw std::runtime_error("the world's target of " + std::to_string(size.width) + "x" +
                                     std::to_string(size.height) + " cannot be created");
        }
        size_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size.width, size.height);
}

void ScaledTarget::presentTo(Resolution window) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.width, window.height);
    // Every pixel is written and none is tested: no clear, depth or blending to pay for.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    stretch_->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glUniform1i(stretch_->uniform("uWorld"), 0);
    // Source pixels stepped per window pixel: a 960 x 540 target on a 1280 x 720 window gives 0.75
    // both ways.
    glUniform2f(stretch_->uniform("uWorldPerWindowPixel"), float(size_.width) / float(window.width),
                float(size_.height) / float(window.height));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth writes must be back on before the next frame, since glClear leaves the depth buffer
    // untouched while the mask is off. Blending and culling stay disabled for whatever draws next.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace kv::gl
