// What a Bullet collision object stands for. Bullet objects carry an ObjectLink
// as their user pointer; shapes that belong to a collider carry its ColliderState.
#pragma once

namespace kv::physics {
struct BodyState;
struct ColliderState;
}  // namespace kv::physics

namespace kv::bullet {

struct ObjectLink {
    physics::BodyState* body = nullptr;          // a rigid body (its compound of solid colliders)
    physics::ColliderState* collider = nullptr;  // or a collider with an object of its own
};

}  // namespace kv::bullet
