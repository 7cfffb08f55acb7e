// The GPU meshes renderers draw: one per built-in shape, and one per track
// profile, rebuilt when the profile changes.
#pragma once

#include <map>
#include <memory>

#include "platform/render/gl/culling.h"
#include "platform/render/gl/gpu_mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace kv::gl {

// A mesh in parts drawn separately: a track's walls take no shadows (nothing stands
// in front of them), which spares the shadow lookup over a large part of the screen.
struct MeshPart {
    std::unique_ptr<GpuMesh> mesh;
    bool takesShadows = true;
    // The same surface with fewer triangles, for the shadow pass (round shapes only; else null).
    std::unique_ptr<GpuMesh> coarse;
    // A solid: its back faces never show, and cast no other shadow than its front faces.
    bool closed = false;
};

struct MeshEntry {
    std::vector<MeshPart> parts;
    Aabb bounds;  // in the mesh's own space, before the object's scale
};

class MeshLibrary {
  public:
    // The mesh a renderer draws, or null (a "track" renderer whose object has no
    // TrackProfile, or an empty profile; logged once per renderer).
    const MeshEntry* meshFor(const MeshRenderer& renderer);
    // Frees the meshes of track profiles that are gone (called once a frame).
    void dropUnused();

  private:
    struct TrackEntry {
        Ref<Component> profile;  // reads absent once the profile is gone
        size_t signature = 0;
        MeshEntry entry;
    };
    const MeshEntry* trackMeshFor(const MeshRenderer& renderer);

    std::map<MeshShape, MeshEntry> shapes_;
    std::map<const Component*, TrackEntry> tracks_;
    std::map<const MeshRenderer*, Ref<Component>> reportedMissing_;
};

// The bounds of a mesh's vertices.
Aabb boundsOf(const MeshData& data);

}  // namespace kv::gl
