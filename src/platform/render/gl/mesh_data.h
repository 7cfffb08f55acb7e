// Triangle meshes on the CPU side: the built-in shapes of MeshRenderer and
// meshes handed over by other components (the track).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"

namespace kv::gl {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside

    // Distance of the farthest vertex from the origin (for culling).
    float boundingRadius() const;
};

// How finely round shapes are divided: `coarse` has half the segments around and
// along, for the shadow pass, where the difference is below a shadow map texel.
enum class MeshDetail { full, coarse };

// Unit shapes as MeshRenderer documents them.
MeshData makeShape(MeshShape shape, MeshDetail detail = MeshDetail::full);
// Whether a shape is closed (a solid: from outside only its front faces show).
bool isClosed(MeshShape shape);
// Whether a shape has a coarse version that differs from the full one.
bool hasCoarseDetail(MeshShape shape);

// Texture coordinates for a mesh that has none: each vertex projected onto the
// axis plane its normal faces most, `metresPerRepeat` metres per texture repeat.
std::vector<Vec2> boxProjectedUvs(const MeshData& mesh, float metresPerRepeat);

// Averages the normals of vertices at the same position whose faces meet at less
// than `creaseDegrees`, so gentle curves shade smoothly and sharp edges stay sharp.
void smoothNormals(MeshData& mesh, float creaseDegrees);

}  // namespace kv::gl
