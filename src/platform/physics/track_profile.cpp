/*
 * Turns a profile line into the triangles of a track, and registers the profile's scene fields.
 * buildMesh walks the points in neighbouring pairs and hands three quads per segment to addQuad.
 * The mesh has no underside and no end caps.
 */
#include "platform/physics/track_profile.h"

#include <algorithm>

#include "platform/scene/reflection.h"

namespace kv {

KV_TYPE(TrackProfile) {
    t.field("points", &TrackProfile::points).atMost(TrackProfile::maxPoints);
    t.field("depth", &TrackProfile::depth);
    t.field("thickness", &TrackProfile::thickness);
}

namespace {

// Appends the quad a-b-c-d (counter-clockwise seen from outside) as two triangles.
void addQuad(TrackMesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
             const Vec3& normal) {
    // Taken before the vertices are added: with 12 already there, the indices become 12, 13, 14
    // and 12, 14, 15.
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + i);
}

}  // namespace

TrackMesh TrackProfile::buildMesh() const {
    TrackMesh mesh;
    // Also protects `front()` and the unsigned `size() - 1` below from an empty list.
    if (points.size() < 2) return mesh;

    float lowest = points.front().y;
    for (const Vec2& p : points) lowest = std::min(lowest, p.y);
    const float bottom = lowest - thickness;
    const float front = -depth / 2;
    const float back = depth / 2;

    const size_t segments = points.size() - 1;
    mesh.positions.reserve(segments * 12);
    mesh.normals.reserve(segments * 12);
    mesh.indices.reserve(segments * 18);
    for (size_t i = 0; i < segments; ++i) {
        const Vec2 p0 = points[i];
        const Vec2 p1 = points[i + 1];
        const Vec2 along = p1 - p0;
        const float length = glm::length(along);
        // The segment's direction turned a quarter turn counter-clockwise: (3, 4) has length 5 and
        // gives (-0.8, 0.6, 0). Two equal points would divide by zero, so they take straight up.
        const Vec3 up = length > 0 ? Vec3(-along.y / length, along.x / length, 0) : Vec3(0, 1, 0);
        addQuad(mesh, {p0, front}, {p0, back}, {p1, back}, {p1, front}, up);
        addQuad(mesh, {p0, front}, {p1, front}, {p1.x, bottom, front}, {p0.x, bottom, front},
                Vec3(0, 0, -1));
        addQuad(mesh, {p1, back}, {p0, back}, {p0.x, bottom, back}, {p1.x, bottom, back},
                Vec3(0, 0, 1));
    }
    return mesh;
}

}  // namespace kv
