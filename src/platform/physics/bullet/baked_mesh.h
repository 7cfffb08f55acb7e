// The collision data of a triangle mesh that Bullet is slow to make: the
// triangles, their bounding-volume tree and the angles at their shared edges.
// Restarting a level loads its track again; the bake of a recent load is used
// again instead of being made anew.
#pragma once

#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/track_profile.h"

namespace kv::bullet {

class BakedMesh {
  public:
    // The bake of these triangles (scaled), from a recent load or made now.
    static std::shared_ptr<const BakedMesh> of(const TrackMesh& mesh, const Vec3& scale);

    // A shape of its own for one collider (its user pointer is the collider's),
    // over this bake's triangles, tree and edges. The bake must outlive it.
    std::unique_ptr<btBvhTriangleMeshShape> makeShape() const;

    BakedMesh(std::vector<btVector3> vertices, std::vector<int> indices);
    BakedMesh(const BakedMesh&) = delete;
    BakedMesh& operator=(const BakedMesh&) = delete;

  private:
    bool holds(const std::vector<btVector3>& vertices, const std::vector<int>& indices) const;

    std::vector<btVector3> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    std::unique_ptr<btBvhTriangleMeshShape> treeOwner_;  // the shape the tree was built in
    btTriangleInfoMap edges_;
};

}  // namespace kv::bullet
