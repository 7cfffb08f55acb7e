/*
 * Moves boxes into other spaces and tests them against a view volume. Both box transforms reduce
 * to a new centre and a linear part, from which one helper builds the enclosing box. The view
 * volume takes its planes from a matrix once and compares each box with them.
 */
#include "platform/render/gl/culling.h"

#include <cmath>

namespace kv::gl {

namespace {

Aabb around(const Vec3& centre, const glm::mat3& linear, const Vec3& extents) {
    glm::mat3 absolute;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) absolute[c][r] = std::fabs(linear[c][r]);
    // Absolute values keep the turned box enclosed: extents (2, 1, 1) turned 90 degrees about z
    // become (1, 2, 1).
    const Vec3 e = absolute * extents;
    return {centre - e, centre + e};
}

}  // namespace

Aabb Aabb::transformed(const Vec3& scale, const Quat& rotation, const Vec3& position) const {
    glm::mat3 linear = glm::mat3_cast(rotation);
    // Scaling the columns applies the scale before the rotation.
    for (int c = 0; c < 3; ++c) linear[c] *= scale[c];
    return around(position + linear * centre(), linear, extents());
}

Aabb Aabb::transformed(const Mat4& affine) const {
    const glm::mat3 linear(affine);
    return around(Vec3(affine * glm::vec4(centre(), 1)), linear, extents());
}

Frustum::Frustum(const Mat4& m) {
    // Gribb-Hartmann: each plane is the last row plus or minus one of the others.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool Frustum::intersects(const Aabb& box) const {
    const Vec3 c = box.centre(), e = box.extents();
    for (const glm::vec4& p : planes_) {
        const float distance = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
        // The farthest the box extends towards the inner side. Only the sign of the sum matters,
        // so the planes need no normalising. With plane (1, 0, 0, 1), a centre at x = -3 and half
        // width 1 give -2 + 1 < 0: culled.
        const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
        if (distance + reach < 0) return false;
    }
    return true;
}

}  // namespace kv::gl
