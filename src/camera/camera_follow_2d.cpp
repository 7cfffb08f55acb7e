/*
 * Puts the camera at its target at each tick, lifting y where the floor is higher; setUp must have
 * stored cam first.
 */
#include "camera/camera_follow_2d.h"

#include "platform/scene/reflection.h"

KV_TYPE(CameraFollow2D) {
    t.field("target", &CameraFollow2D::target);
    t.field("groundClearance", &CameraFollow2D::groundClearance);
}

void CameraFollow2D::setUp() {
    cam = &gameObject();
}

void CameraFollow2D::tick() {
    const kv::Vec3 followed = target->position();
    cam->setPosition(
        {followed.x, floor_.raise(followed.y, followed, groundClearance), cam->position().z});
}
