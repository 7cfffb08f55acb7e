/*
 * Casts a ray down from just above the target and keeps a camera height at or above the last
 * ground hit plus a clearance.
 */
#include "camera/ground_floor.h"

#include <algorithm>

#include "platform/core/current.h"
#include "platform/physics/physics.h"
#include "platform/scene/layers.h"
#include "platform/scene/world.h"

namespace korvane::camera {
namespace {

constexpr float rayStartAbove = 0.5f;  // a target resting on the ground starts the ray above it
constexpr float rayLength = 200;

uint32_t groundLayers() {
    uint32_t mask = kv::defaultRaycastLayers();
    for (const char* name : {"Motorcycle", "Ragdoll"})
        if (const auto layer = kv::world().layers().find(name)) mask &= ~(1u << *layer);
    return mask;
}

}  // namespace

float GroundFloor::raise(float y, const kv::Vec3& target, float clearance) {
    kv::RaycastHit hit;
    const kv::Vec3 origin = target + kv::Vec3(0, rayStartAbove, 0);
    // Each hit replaces the floor, so it sinks as well as rises: ground at 3 with clearance 1
    // lifts a y of 2 to 4 and leaves 6 alone.
    if (kv::raycast(origin, {0, -1, 0}, rayLength, hit, groundLayers()))
        floor_ = hit.point.y + clearance;
    return std::max(y, floor_);
}

}  // namespace korvane::camera
