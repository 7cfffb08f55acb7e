/*
 * Turns track triangles into collision data that several Bullet shapes can share, and keeps the
 * latest bakes for reuse. of() scales the vertices and looks for a bake with equal data before
 * building one; makeShape() then wraps that bake in a separate shape per collider. A bake pushed
 * out of the list lives on while a caller still holds its shared_ptr.
 */
#include "platform/physics/bullet/baked_mesh.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>

#include "platform/physics/bullet/conversions.h"

namespace kv::bullet {
namespace {

// A level and the one before it are enough to make restarts and "Next" quick; a level
// has up to ten tracks.
constexpr size_t bakesKept = 20;

std::vector<std::shared_ptr<const BakedMesh>>& recentBakes() {
    static std::vector<std::shared_ptr<const BakedMesh>> bakes;
    return bakes;
}

}  // namespace

BakedMesh::BakedMesh(std::vector<btVector3> vertices, std::vector<int> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
    // Bullet gets pointers into vertices_ and indices_, not copies, so neither vector may be
    // resized afterwards. front() needs at least one vertex; 6 indices make 2 triangles.
    triangles_ = std::make_unique<btTriangleIndexVertexArray>(
        int(indices_.size() / 3), indices_.data(), int(3 * sizeof(int)), int(vertices_.size()),
        vertices_.front().m_floats, int(sizeof(btVector3)));
    treeOwner_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
    // Without the edge angles, a wheel rolling over the seam of two triangles hops.
    btGenerateInternalEdgeInfo(treeOwner_.get(), &edges_);
}

bool BakedMesh::holds(const std::vector<btVector3>& vertices,
                      const std::vector<int>& indices) const {
    return vertices.size() == vertices_.size() && indices == indices_ &&
           std::equal(vertices.begin(), vertices.end(), vertices_.begin());
}

std::shared_ptr<const BakedMesh> BakedMesh::of(const TrackMesh& mesh, const Vec3& scale) {
    std::vector<btVector3> vertices;
    vertices.reserve(mesh.positions.size());
    for (const Vec3& p : mesh.positions) vertices.push_back(toBt(p * scale));
    std::vector<int> indices(mesh.indices.begin(), mesh.indices.end());

    auto& bakes = recentBakes();
    const auto found = std::find_if(bakes.begin(), bakes.end(), [&](const auto& bake) {
        return bake->holds(vertices, indices);
    });
    std::shared_ptr<const BakedMesh> bake;
    if (found != bakes.end()) {
        bake = *found;
        bakes.erase(found);
    } else {
        bake = std::make_shared<const BakedMesh>(std::move(vertices), std::move(indices));
        // With 20 bakes kept, the one used longest ago goes, and the insert below brings the list
        // back to 20.
        if (bakes.size() == bakesKept) bakes.pop_back();
    }
    bakes.insert(bakes.begin(), bake);  // most recent first
    return bake;
}

std::unique_ptr<btBvhTriangleMeshShape> BakedMesh::makeShape() const {
    // The last argument skips building a tree, as the one in treeOwner_ is set next.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true, false);
    shape->setOptimizedBvh(treeOwner_->getOptimizedBvh());
    shape->setTriangleInfoMap(const_cast<btTriangleInfoMap*>(&edges_));
    return shape;
}

}  // namespace kv::bullet
