// Triangle meshes on the CPU side: the built-in shapes of MeshRenderer and
// meshes handed over by other components (the track).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace kv::gl {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside

    // Distance of the farthest vertex from the origin (for culling).
    float boundingRadius() const;
};

// Unit shapes as MeshRenderer documents them.
MeshData makeShape(MeshShape shape);

// Texture coordinates for a mesh that has none: each vertex projected onto the
// axis plane its normal faces most, `metresPerRepeat` metres per texture repeat.
std::vector<Vec2> boxProjectedUvs(const MeshData& mesh, float metresPerRepeat);

// Averages the normals of vertices at the same position whose faces meet at less
// than `creaseDegrees`, so gentle curves shade smoothly and sharp edges stay sharp.
void smoothNormals(MeshData& mesh, float creaseDegrees);

}  // namespace kv::gl
