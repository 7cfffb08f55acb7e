// Conversions between the engine's glm types and Bullet's.
#pragma once

#include <LinearMath/btTransform.h>

#include "platform/core/math.h"

namespace kv {
class GameObject;
}

namespace kv::bullet {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 toVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// An object's world pose as a Bullet transform.
btTransform poseOf(const GameObject& object);

}  // namespace kv::bullet
