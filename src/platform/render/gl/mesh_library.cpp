/*
 * Finds or builds the GPU mesh for a renderer. Built-in shapes are uploaded on first request and
 * kept as long as the library; track meshes are cached per TrackProfile and rebuilt when a
 * signature of the profile's values changes. A track mesh is smoothed, given texture coordinates,
 * then split into surface and walls. Callers get pointers into the caches, and dropUnused removes
 * entries whose component is gone.
 */
#include "platform/render/gl/mesh_library.h"

#include <cmath>
#include <functional>

#include "platform/core/log.h"
#include "platform/physics/track_profile.h"
#include "platform/scene/game_object.h"

namespace kv::gl {

namespace {

// Texture repeats on the track every this many metres.
constexpr float trackTextureMetres = 4;
// Track faces meeting at less than this shade as one smooth surface.
constexpr float trackCreaseDegrees = 35;

size_t signatureOf(const TrackProfile& track) {
    size_t h = std::hash<float>{}(track.depth) ^ (std::hash<float>{}(track.thickness) << 1);
    // Mixing h by multiplication makes the order of the points count, and the shift keeps a point
    // with equal x and y from cancelling itself out.
    for (const Vec2& p : track.points)
        h = h * 1000003u ^ std::hash<float>{}(p.x) ^ (std::hash<float>{}(p.y) << 7);
    return h;
}

MeshEntry upload(MeshShape shape) {
    const MeshData data = makeShape(shape);
    MeshEntry entry;
    MeshPart part;
    part.mesh = std::make_unique<GpuMesh>(data);
    if (hasCoarseDetail(shape))
        part.coarse = std::make_unique<GpuMesh>(makeShape(shape, MeshDetail::coarse));
    part.closed = isClosed(shape);
    entry.parts.push_back(std::move(part));
    entry.bounds = boundsOf(data);
    return entry;
}

// The track's top surface, and its front and back walls (faces along z).
MeshEntry uploadTrack(const MeshData& data) {
    // Both parts keep the full vertex list and only the triangles are divided, so the indices stay
    // valid without renumbering.
    MeshData surface = data, walls = data;
    surface.indices.clear();
    walls.indices.clear();
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        // The first vertex decides for the whole triangle: a normal within about 45 degrees of the
        // z axis, either way, makes it a wall.
        const bool wall = std::fabs(data.normals[data.indices[i]].z) > 0.7f;
        (wall ? walls : surface)
            .indices.insert((wall ? walls : surface).indices.end(), data.indices.begin() + long(i),
                            data.indices.begin() + long(i) + 3);
    }
    MeshEntry entry;
    // Open: the track's ends and its underside may be missing.
    entry.parts.push_back({std::make_unique<GpuMesh>(surface), true, nullptr, false});
    entry.parts.push_back({std::make_unique<GpuMesh>(walls), false, nullptr, false});
    entry.bounds = boundsOf(data);
    return entry;
}

}  // namespace

Aabb boundsOf(const MeshData& data) {
    if (data.positions.empty()) return {};
    // Starts from a real vertex instead of zero, so a mesh away from the origin does not get
    // bounds stretched to reach it.
    Aabb box{data.positions.front(), data.positions.front()};
    for (const Vec3& p : data.positions) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

// The pointer stays valid when other meshes are added, as map entries do not move. For a track, a
// rebuild replaces what it points to and dropUnused may remove it.
const MeshEntry* MeshLibrary::meshFor(const MeshRenderer& renderer) {
    if (renderer.mesh == MeshShape::track) return trackMeshFor(renderer);
    auto it = shapes_.find(renderer.mesh);
    if (it == shapes_.end()) it = shapes_.emplace(renderer.mesh, upload(renderer.mesh)).first;
    return &it->second;
}

void MeshLibrary::dropUnused() {
    std::erase_if(tracks_, [](const auto& entry) { return !entry.second.profile; });
    // Forgetting renderers that are gone also lets a new one at the same address log its own
    // warning.
    std::erase_if(reportedMissing_, [](const auto& entry) { return !entry.second; });
}

const MeshEntry* MeshLibrary::trackMeshFor(const MeshRenderer& renderer) {
    const TrackProfile* track = renderer.gameObject().getComponent<TrackProfile>();
    if (!track || track->points.size() < 2) {
        auto& reported = reportedMissing_[&renderer];
        if (!reported) {
            reported = Ref<Component>(const_cast<MeshRenderer*>(&renderer));
            log(LogLevel::warn,
                "{}: mesh \"track\" needs a TrackProfile with two or more points on its object",
                renderer.describe());
        }
        return nullptr;
    }
    TrackEntry& cached = tracks_[track];
    // Computed on each request, so an edit to the profile shows the next time its mesh is asked
    // for.
    const size_t signature = signatureOf(*track);
    // The map is keyed by address alone. If a profile is destroyed and another takes its address,
    // the absent reference forces a rebuild even where the signatures match.
    if (!cached.profile || cached.profile.get() != track || cached.signature != signature) {
        const TrackMesh built = track->buildMesh();
        MeshData data;
        data.positions = built.positions;
        data.normals = built.normals;
        data.indices = built.indices;
        // Smoothing comes first because both the texture projection and the split into walls read
        // the final normals.
        smoothNormals(data, trackCreaseDegrees);
        data.uvs = boxProjectedUvs(data, trackTextureMetres);
        cached.profile = Ref<Component>(const_cast<TrackProfile*>(track));
        cached.signature = signature;
        cached.entry = uploadTrack(data);
    }
    return &cached.entry;
}

}  // namespace kv::gl
