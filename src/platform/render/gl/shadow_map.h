// The sun's shadow map: one depth pass per frame, from the light, over the part
// of the world the main camera sees (up to the light's shadowDistance).
#pragma once

#include <epoxy/gl.h>

#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/gl/culling.h"

namespace kv::gl {

class ShadowMap {
  public:
    explicit ShadowMap(int size);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Fits the light's box to the slice of the camera's view between the nearest
    // and farthest visible receivers (`visibleReceivers`, their world bounds),
    // reaching back towards the light far enough to take every caster in `casters`.
    void fit(const DirectionalLight& light, const Camera& camera, float aspect,
             const Aabb& visibleReceivers, const Aabb& casters);
    // Binds the depth target and clears it.
    void beginPass() const;

    const Mat4& lightViewProjection() const { return viewProjection_; }
    // World position -> shadow map coordinates and depth, all 0..1.
    Mat4 lookupMatrix() const;
    // World size of one shadow map texel (for the normal offset that keeps surfaces from
    // self-shadowing).
    float texelSize() const { return texelSize_; }
    GLuint texture() const { return depthTexture_; }
    int size() const { return size_; }

  private:
    int size_;
    GLuint depthTexture_ = 0;
    GLuint framebuffer_ = 0;
    Mat4 viewProjection_{1};
    float texelSize_ = 0;
};

}  // namespace kv::gl
