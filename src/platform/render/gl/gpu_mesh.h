// A mesh uploaded to the GPU, drawn instanced: per-vertex position, normal and
// texture coordinate, per-instance pose, scale and colour from a shared buffer.
#pragma once

#include <epoxy/gl.h>

#include "platform/render/gl/mesh_data.h"

namespace kv::gl {

// One drawn copy of a mesh, as the vertex shader reads it (attributes 3..6).
struct Instance {
    Vec3 position;
    Quat rotation;  // x, y, z, w
    Vec3 scale;
    Color color;
};

class GpuMesh {
  public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Draws `count` instances read from `instanceBuffer` starting at instance `first`.
    void drawInstances(GLuint instanceBuffer, size_t first, size_t count) const;
    float boundingRadius() const { return radius_; }
    size_t triangleCount() const { return size_t(indexCount_) / 3; }

  private:
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLsizei indexCount_ = 0;
    float radius_ = 0;
};

}  // namespace kv::gl
