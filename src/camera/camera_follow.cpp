/*
 * Moves the camera object after a target with a separate blend per axis. setUp jumps straight to
 * the offset position, and each tick then covers part of the remaining gap from where the camera
 * stands. When setUp finds no target, tick leaves the camera alone until one is assigned.
 */
#include "camera/camera_follow.h"

#include "camera/camera_math.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

KV_TYPE(CameraFollow) {
    t.field("target", &CameraFollow::target);
    t.field("distanceToTarget", &CameraFollow::distanceToTarget);
    t.field("heightOffset", &CameraFollow::heightOffset);
    t.field("FollowZAxis", &CameraFollow::FollowZAxis);
    t.field("DampX", &CameraFollow::DampX);
    t.field("DampY", &CameraFollow::DampY);
    t.field("DampZ", &CameraFollow::DampZ);
    t.field("MinLeft", &CameraFollow::MinLeft);
    t.field("MaxRight", &CameraFollow::MaxRight);
    t.field("firstValue", &CameraFollow::firstValue);
    t.field("secondValue", &CameraFollow::secondValue);
    t.field("angleValue", &CameraFollow::angleValue);
    t.field("fourthValue", &CameraFollow::fourthValue);
    t.op("SetPlayerAsTarget", &CameraFollow::SetPlayerAsTarget);
}

void CameraFollow::SetPlayerAsTarget() {
    if (kv::GameObject* player = kv::world().findWithTag("Player")) target = player;
}

void CameraFollow::setUp() {
    if (!target) SetPlayerAsTarget();
    if (!target) return;
    const kv::Vec3 p = target->position();
    gameObject().setPosition({p.x, p.y - heightOffset, p.z + distanceToTarget});
}

void CameraFollow::tick() {
    if (!target) return;
    const float dt = kv::time().delta;
    const kv::Vec3 p = target->position();
    kv::GameObject& self = gameObject();
    const kv::Vec3 at = self.position();
    // A rate of 3 and a frame of 0.02 s close 6% of the gap; the blend's clamp keeps a long frame
    // from overshooting.
    float x = korvane::camera::lerpClamped(at.x, p.x, DampX * dt);
    const float y = korvane::camera::lerpClamped(at.y, p.y - heightOffset, DampY * dt);
    const float z = FollowZAxis
                        ? korvane::camera::lerpClamped(at.z, p.z + distanceToTarget, DampZ * dt)
                        : distanceToTarget;
    // The pulled x is where the next tick starts, so the pull builds up: with MinLeft 0.5,
    // MaxRight 0, a target at 10 and a blend of 0.05, x settles near 0.48, not 5.
    x = korvane::camera::lerpClamped(x, MaxRight, MinLeft);
    self.setPosition({x, y, z});
    self.setRotation(
        korvane::camera::orientationFrom(firstValue, secondValue, angleValue, fourthValue));
}
