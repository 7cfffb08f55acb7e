// Draws the 3D world for each camera: the shadow pass, the sky gradient, opaque
// meshes batched by mesh and material look (one instanced draw per batch),
// see-through meshes back to front, then particles.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/gl/culling.h"
#include "platform/render/gl/gpu_mesh.h"
#include "platform/render/gl/mesh_library.h"
#include "platform/render/gl/particle_renderer.h"
#include "platform/render/gl/shader.h"
#include "platform/render/gl/shadow_map.h"
#include "platform/render/gl/texture_cache.h"
#include "platform/render/material.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_scene.h"
#include "platform/window/screen.h"

namespace kv::gl {

struct DrawCounts {
    int drawCalls = 0;
    int instances = 0;
};

class WorldRenderer {
  public:
    explicit WorldRenderer(TextureCache& textures);
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Reads every active renderer's pose and material, and draws the shadow map
    // for `shadowCamera` (the first camera of the frame). The frame is drawn at `quality`.
    void beginFrame(const RenderScene& scene, const Camera* shadowCamera, float aspect,
                    const QualitySettings& quality);
    // Draws the world through one camera into the bound target of size `target`.
    void drawCamera(const RenderScene& scene, const Camera& camera, Resolution target);
    const DrawCounts& counts() const { return counts_; }

  private:
    struct DrawItem {
        const GpuMesh* mesh;
        const GpuMesh* coarse;  // fewer triangles, for the shadow pass
        const GpuMesh* drawn;   // the one of the two the pass being drawn uses
        bool closed;            // a solid (the shadow pass draws its front faces only)
        const Material* material;
        const Texture* texture;
        Instance instance;
        Aabb bounds;
        bool castShadows;
        bool receiveShadows;
        bool transparent;
        float viewDistance;  // from the camera being drawn to the nearest point of `bounds`
    };
    struct Batch {
        size_t first;
        size_t count;
        const DrawItem* look;  // the mesh and material look shared by the batch
    };

    struct VisibleItems {
        std::vector<const DrawItem*> opaque;  // near to far
        std::vector<const DrawItem*> transparent;
    };

    void makeSkyGrid();
    void gather(const RenderScene& scene);
    void drawShadows(const RenderScene& scene, const Camera& camera, float aspect);
    // Culls and sorts items into batches, filling the instance buffer.
    std::vector<Batch> batchesFor(const std::vector<const DrawItem*>& items, bool byLook);
    void drawLit(const std::vector<Batch>& batches);
    void clearFor(const Camera& camera, const Environment& environment);
    // The items in `frustum` within the draw distance of `eye`, measured from it.
    VisibleItems visibleItems(const Frustum& frustum, const Vec3& eye);
    void drawOpaque(const RenderScene& scene, const Camera& camera, const Mat4& viewProjection,
                    const std::vector<const DrawItem*>& opaque);
    // One at a time, far to near, blended over what is drawn.
    void drawTransparent(const RenderScene& scene, const Camera& camera, const Mat4& viewProjection,
                         std::vector<const DrawItem*> transparent);
    void drawSky(const Camera& camera, float aspect, const Environment& environment,
                 const Vec3& towardsSun, const Color& sunColour);
    ShaderProgram& litProgram(bool takesShadows, bool highlight);
    void setLightUniforms(const RenderScene& scene, const Camera& camera,
                          const Mat4& viewProjection);

    TextureCache& textures_;
    MeshLibrary meshes_;
    std::unique_ptr<ShadowMap> shadowMap_;  // of the quality's size; none without shadows
    ParticleRenderer particles_;
    // By (takes shadows) + 2 (shiny), each built when first drawn with.
    std::array<std::unique_ptr<ShaderProgram>, 4> lit_;
    std::unique_ptr<ShaderProgram> depthOnly_;  // built with the first shadows drawn
    ShaderProgram sky_;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint skyVao_ = 0;
    GLuint skyVertices_ = 0;
    GLuint skyIndices_ = 0;
    GLsizei skyIndexCount_ = 0;
    std::vector<DrawItem> items_;
    std::vector<Instance> instanceScratch_;
    QualitySettings quality_;
    bool shadowsDrawn_ = false;
    float shadowStrength_ = 0;  // of the light, for receivers, this frame
    DrawCounts counts_;
};

}  // namespace kv::gl
