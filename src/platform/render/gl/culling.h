// Boxes and view volumes for culling what a camera or the shadow map cannot see.
#pragma once

#include <array>

#include "platform/core/math.h"
#include "platform/render/camera.h"

namespace kv::gl {

struct Aabb {
    Vec3 min{0};
    Vec3 max{0};

    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    // The box around this box moved by a scale, a rotation and a translation.
    Aabb transformed(const Vec3& scale, const Quat& rotation, const Vec3& position) const;
    // The box around this box seen through an affine matrix (a light's view).
    Aabb transformed(const Mat4& affine) const;
};

// The six planes of a view-projection volume; a box wholly outside one is culled.
class Frustum {
  public:
    explicit Frustum(const Mat4& viewProjection);
    bool intersects(const Aabb& box) const;

  private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace kv::gl
