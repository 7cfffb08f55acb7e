// Math types shared by the engine and the game: glm vectors and quaternions.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

// An RGBA colour, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline Quat identityQuat() {
    return Quat(1, 0, 0, 0);
}

// Euler angles in degrees (x, y, z), each normalised to 0 <= a < 360, in the
// z-x-y order a side-view game expects: z is the turn of a bike about world z.
Vec3 eulerDegrees(const Quat& q);
Quat fromEulerDegrees(const Vec3& degrees);

}  // namespace kv
