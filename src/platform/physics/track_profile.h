// A side-view track: a profile line of (x, y) points in object space, extruded
// along z. It gives the one mesh that both the physics (a MeshCollider on the
// same object) and the renderer use: the top surface, plus the front and back
// faces that reach down to `thickness` below the lowest point.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace kv {

// Flat-shaded triangles: every face has its own vertices, so each normal is the
// face's own. Triangles wind counter-clockwise seen from outside the track.
struct TrackMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;      // one per position
    std::vector<uint32_t> indices;  // three per triangle

    size_t triangleCount() const { return indices.size() / 3; }
};

class TrackProfile final : public Component {
  public:
    // Six triangles a segment: 60,000 at most, far below the 2^21 of the physics
    // backend's triangle tree and above any track the game ships (170 points).
    static constexpr size_t maxPoints = 10000;

    // Scene fields.
    std::vector<Vec2> points;  // the profile, in order along the track
    float depth = 4;           // extent along z, centred on z = 0
    float thickness = 1;       // how far below the lowest point the side faces reach

    // The mesh in object space (the object's scale is not applied). Each profile
    // segment gives six triangles: two on top, two on each side. Fewer than two
    // points give an empty mesh.
    TrackMesh buildMesh() const;
};

}  // namespace kv
