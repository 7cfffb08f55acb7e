/*
 * Builds triangle meshes in plain memory, and works out texture coordinates and smoother normals
 * for meshes made elsewhere. makeShape picks the shape: box and plane write their vertices
 * directly, while the round shapes describe a profile, partly through arc, that lathe turns around
 * the y axis. Positions, normals and texture coordinates run in parallel, one of each per vertex.
 * boxProjectedUvs chooses its projection from the normals, so smoothNormals has to run before it
 * if a mesh needs both.
 */
#include "platform/render/gl/mesh_data.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace kv::gl {

namespace {

// A point of a profile turned around the y axis: distance from the axis, height, normal in the x-y
// plane.
struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal;
};

// Turns each strip of profile points around the y axis. Strips are separate so
// that edges between them stay sharp (a cylinder's rim).
MeshData lathe(const std::vector<std::vector<ProfilePoint>>& strips, int segments) {
    MeshData mesh;
    // Summed before any vertex is made, since each vertex needs its share of the whole length; the
    // cylinder's strips give 0.5 + 2 + 0.5 = 3. The profile must have some length, as this becomes
    // a divisor.
    float totalLength = 0;
    for (const auto& strip : strips)
        for (size_t i = 1; i < strip.size(); ++i)
            totalLength += glm::length(
                Vec2(strip[i].radius - strip[i - 1].radius, strip[i].y - strip[i - 1].y));
    float along = 0;
    for (const auto& strip : strips) {
        for (size_t i = 0; i < strip.size(); ++i) {
            if (i > 0)
                along += glm::length(
                    Vec2(strip[i].radius - strip[i - 1].radius, strip[i].y - strip[i - 1].y));
            const ProfilePoint& p = strip[i];
            // One vertex more than there are segments: the last lies where the first does but has
            // u = 1 instead of 0, so the texture does not run backwards across the final segment.
            for (int s = 0; s <= segments; ++s) {
                const float angle = glm::two_pi<float>() * float(s) / float(segments);
                const float c = std::cos(angle), sn = std::sin(angle);
                mesh.positions.emplace_back(p.radius * sn, p.y, p.radius * c);
                mesh.normals.push_back(
                    glm::normalize(Vec3(p.normal.x * sn, p.normal.y, p.normal.x * c)));
                mesh.uvs.emplace_back(float(s) / float(segments), 1.0f - along / totalLength);
            }
        }
        // The strip's vertices were just appended as rings of segments + 1, so stepping back over
        // them finds its first. For the side of the full cylinder that is 100 - 2 * 25 = 50.
        const uint32_t first = uint32_t(mesh.positions.size() - strip.size() * (segments + 1));
        for (size_t i = 0; i + 1 < strip.size(); ++i) {
            for (int s = 0; s < segments; ++s) {
                const uint32_t a = first + uint32_t(i * (segments + 1) + s);
                // The vertex at the same angle on the next ring down. Where a ring has radius 0,
                // as at a sphere's top, one of the two triangles has no area and draws nothing.
                const uint32_t b = a + uint32_t(segments + 1);
                // Profiles run top to bottom; angles turn counter-clockwise seen from above.
                mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
        }
    }
    return mesh;
}

// Quarter or half circle arcs of radius 0.5 centred at height `centreY`, from angle a0 to a1
// (0 = straight up, pi = straight down).
void arc(std::vector<ProfilePoint>& strip, float centreY, float a0, float a1, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * float(i) / float(steps);
        // Serves as unit normal and as direction from the centre: (0, 1) at angle 0, (1, 0) at pi
        // / 2. Both end angles are included, so a strip gains steps + 1 points.
        const Vec2 n(std::sin(a), std::cos(a));
        strip.push_back({0.5f * n.x, centreY + 0.5f * n.y, n});
    }
}

MeshData box() {
    MeshData mesh;
    // Each face: its normal and two in-plane axes (u to the right, v up, seen from outside).
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& face : faces) {
        // Every face has four vertices of its own, 24 in all, because a corner shared by three
        // faces could not hold three normals. Corner (0, 0) of the +x face becomes (0.5, -0.5,
        // 0.5).
        const uint32_t first = uint32_t(mesh.positions.size());
        const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const Vec2& c : corners) {
            mesh.positions.push_back(face[0] * 0.5f + face[1] * (c.x - 0.5f) +
                                     face[2] * (c.y - 0.5f));
            mesh.normals.push_back(face[0]);
            mesh.uvs.push_back({c.x, 1.0f - c.y});
        }
        mesh.indices.insert(mesh.indices.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    return mesh;
}

MeshData plane() {
    MeshData mesh;
    // Counter-clockwise seen from above, so the plane's front faces up, in line with its normals.
    mesh.positions = {{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}};
    mesh.normals.assign(4, Vec3(0, 1, 0));
    mesh.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

}  // namespace

// Measured from the origin, not from the middle of the mesh: sqrt(0.75), about 0.87, for the box,
// and 0 for a mesh without vertices.
float MeshData::boundingRadius() const {
    float r = 0;
    for (const Vec3& p : positions) r = std::max(r, glm::length(p));
    return r;
}

MeshData makeShape(MeshShape shape, MeshDetail detail) {
    const float pi = glm::pi<float>();
    const int d = detail == MeshDetail::coarse ? 2 : 1;  // divides the segment counts
    switch (shape) {
        case MeshShape::box:
            return box();
        case MeshShape::plane:
            return plane();
        case MeshShape::sphere: {
            std::vector<ProfilePoint> strip;
            arc(strip, 0, 0, pi, 12 / d);
            // 13 rings of 25 vertices at full detail, 7 rings of 13 when coarse.
            return lathe({strip}, 24 / d);
        }
        case MeshShape::capsule: {
            std::vector<ProfilePoint> strip;
            // The two arcs share one strip. The upper ends at (0.5, 0.5) and the lower starts at
            // (0.5, -0.5), both with normal (1, 0), so the edge lathe puts between them is the
            // straight wall.
            arc(strip, 0.5f, 0, pi / 2, 6 / d);
            arc(strip, -0.5f, pi / 2, pi, 6 / d);
            return lathe({strip}, 24 / d);
        }
        case MeshShape::cylinder: {
            // The rim point is repeated in the cap and in the side with different normals, which
            // keeps the edge sharp. Each strip continues from the end of the one before, so all
            // three wind outward.
            const std::vector<ProfilePoint> top = {{0, 1, {0, 1}}, {0.5f, 1, {0, 1}}};
            const std::vector<ProfilePoint> side = {{0.5f, 1, {1, 0}}, {0.5f, -1, {1, 0}}};
            const std::vector<ProfilePoint> bottom = {{0.5f, -1, {0, -1}}, {0, -1, {0, -1}}};
            return lathe({top, side, bottom}, 24 / d);
        }
        case MeshShape::track:
            break;
    }
    return {};
}

bool isClosed(MeshShape shape) {
    return shape != MeshShape::plane && shape != MeshShape::track;
}

// Has to agree with the shapes whose step counts makeShape divides by d.
bool hasCoarseDetail(MeshShape shape) {
    return shape == MeshShape::sphere || shape == MeshShape::capsule ||
           shape == MeshShape::cylinder;
}

std::vector<Vec2> boxProjectedUvs(const MeshData& mesh, float metresPerRepeat) {
    std::vector<Vec2> uvs;
    uvs.reserve(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i] / metresPerRepeat;
        const Vec3 n = glm::abs(mesh.normals[i]);
        // On a tie y wins over z, and z over x. With 4 metres per repeat, a vertex at (3, 1, 8)
        // whose normal points up gets (0.75, 2).
        if (n.y >= n.x && n.y >= n.z)
            uvs.emplace_back(p.x, p.z);
        else if (n.z >= n.x)
            uvs.emplace_back(p.x, -p.y);
        else
            uvs.emplace_back(p.z, -p.y);
    }
    return uvs;
}

void smoothNormals(MeshData& mesh, float creaseDegrees) {
    // Normals are compared by cosine, so they must have unit length. At 35 degrees the limit is
    // about 0.82: normals 30 degrees apart (0.87) are averaged, perpendicular ones (0) are not.
    const float cosCrease = std::cos(glm::radians(creaseDegrees));
    auto key = [](const Vec3& p) { return std::array<float, 3>{p.x, p.y, p.z}; };
    // Vertices are grouped only if their coordinates are exactly equal; a tiny difference keeps
    // them apart.
    std::map<std::array<float, 3>, std::vector<uint32_t>> sharing;
    for (uint32_t i = 0; i < mesh.positions.size(); ++i)
        sharing[key(mesh.positions[i])].push_back(i);
    // Results go to a copy, so each sum reads the normals as they came in and the order of
    // vertices does not matter.
    std::vector<Vec3> smoothed = mesh.normals;
    for (const auto& [position, group] : sharing) {
        if (group.size() < 2) continue;
        for (uint32_t i : group) {
            // Each vertex gathers its own neighbours. With normals at 0, 30 and 60 degrees and a
            // limit of 35, the middle one averages all three while the outer ones end at 15 and
            // 45.
            Vec3 sum(0);
            for (uint32_t j : group)
                if (glm::dot(mesh.normals[i], mesh.normals[j]) >= cosCrease) sum += mesh.normals[j];
            smoothed[i] = glm::normalize(sum);
        }
    }
    mesh.normals = std::move(smoothed);
}

}  // namespace kv::gl
