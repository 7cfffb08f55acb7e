// Particles as camera-facing soft discs: one instanced draw for the blended
// particles of every effect (far to near) and one for the additive ones.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/camera.h"
#include "platform/render/gl/shader.h"
#include "platform/render/render_scene.h"

namespace kv::gl {

class ParticleRenderer {
  public:
    ParticleRenderer();
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // Draws every `stride`-th particle of each effect, each `stride` times the area, so an
    // effect covers about as much with fewer sprites.
    void draw(const RenderScene& scene, const Camera& camera, const Mat4& viewProjection,
              int stride);
    int drawCalls() const { return drawCalls_; }

  private:
    struct Sprite {
        Vec3 position;
        float size;
        Color color;
    };
    void drawSprites(std::vector<Sprite>& sprites);

    ShaderProgram program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::vector<Sprite> blended_;
    std::vector<Sprite> additive_;
    int drawCalls_ = 0;
};

}  // namespace kv::gl
