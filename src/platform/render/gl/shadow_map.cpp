/*
 * Renders depth from a directional light into a texture and supplies the matrix for looking it up.
 * fit() must run before the matrices and the texel size are read, since it computes both;
 * beginPass() then binds and clears the target, and the caller draws the casters. The constructor
 * fixes the texture's size for the object's life, so another resolution takes another object.
 */
#include "platform/render/gl/shadow_map.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kv::gl {

ShadowMap::ShadowMap(int size) : size_(size) {
    glGenTextures(1, &depthTexture_);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, size, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of comparing a reference depth with the stored one, and linear
    // filtering blends neighbouring results instead of depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the shadow map target cannot be created");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depthTexture_);
}

void ShadowMap::fit(const DirectionalLight& light, const Camera& camera, float aspect,
                    const Aabb& visibleReceivers, const Aabb& casters) {
    const Vec3 direction = light.direction();
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // light takes z.
    const Vec3 up = std::fabs(direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 lightView = glm::lookAt(Vec3(0), direction, up);

    // The depth range of the visible receivers in the camera's view, within the shadow distance.
    const Mat4 cameraView = camera.viewMatrix();
    const Aabb receiversInView = visibleReceivers.transformed(cameraView);
    // View space looks down -z, so distances are negated: receivers from z -80 to -5 with a shadow
    // distance of 50 and a far clip of 500 give 5 to 50.
    const float farthest = std::min({-receiversInView.min.z, camera.farClip, light.shadowDistance});
    const float nearest = std::clamp(-receiversInView.max.z, camera.nearClip, farthest);

    // The light-space box around that slice of the view volume...
    const Mat4 cameraWorld = glm::inverse(cameraView);
    const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f), tanX = tanY * aspect;
    Aabb slice{Vec3(1e30f), Vec3(-1e30f)};
    for (float d : {nearest, farthest})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                const Vec3 corner =
                    Vec3(lightView * cameraWorld * glm::vec4(sx * tanX * d, sy * tanY * d, -d, 1));
                slice.min = glm::min(slice.min, corner);
                slice.max = glm::max(slice.max, corner);
            }
    // ...cut down to the receivers themselves.
    const Aabb receivers = visibleReceivers.transformed(lightView);
    Vec3 lo = glm::max(slice.min, receivers.min), hi = glm::min(slice.max, receivers.max);
    // The two boxes may not overlap, which leaves hi below lo; this keeps each side positive for
    // the projection.
    hi = glm::max(hi, lo + Vec3(0.01f));
    const Aabb casterBox = casters.transformed(lightView);

    // Whole metres of size and whole texels of position keep the shadows from shimmering as the
    // camera moves.
    const float extent = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) + 1.0f);
    // A box 20.3 wide gets an extent of 22, which at 2048 texels is about 0.0107 per texel.
    texelSize_ = extent / float(size_);
    const float x0 = std::floor(((lo.x + hi.x) * 0.5f - extent * 0.5f) / texelSize_) * texelSize_;
    const float y0 = std::floor(((lo.y + hi.y) * 0.5f - extent * 0.5f) / texelSize_) * texelSize_;
    // Light space looks down -z: nearer the light is larger z.
    const float zNear = -(std::max(hi.z, casterBox.max.z) + 1.0f);
    // With the highest z at 12 and the lowest at -30 the planes are -13 and 31; an orthographic
    // near plane may be negative.
    const float zFar = -(lo.z - 1.0f);
    viewProjection_ = glm::ortho(x0, x0 + extent, y0, y0 + extent, zNear, zFar) * lightView;
}

void ShadowMap::beginPass() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

Mat4 ShadowMap::lookupMatrix() const {
    // The scale applies first: -1 becomes -0.5 and then 0, while 1 becomes 1. An orthographic
    // projection leaves w at 1, so no divide is needed.
    const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    return bias * viewProjection_;
}

}  // namespace kv::gl
