/*
 * Works out a camera's view and projection, and keeps the current render scene's camera list in
 * step with activation. The view matrix takes its rotation from viewRotation, so an unusable one
 * is replaced before it reaches the matrix.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/core/log.h"
#include "platform/render/render_scene.h"
#include "platform/scene/reflection.h"

namespace kv {

namespace {
uint64_t nextCameraSerial = 0;
}

Camera::Camera() : serial_(nextCameraSerial++) {}

Quat Camera::viewRotation() const {
    const Quat q = gameObject().rotation();
    const float lengthSquared = glm::dot(q, q);
    // Catches lengths below 1e-6. The finite test is needed as well, because a NaN compares false
    // with the limit.
    if (lengthSquared < 1e-12f || !std::isfinite(lengthSquared)) {
        if (!warnedZeroRotation_) {
            warnedZeroRotation_ = true;
            log(LogLevel::warn,
                "{}: the rotation is all zero (unset?); the camera uses no rotation", describe());
        }
        return identityQuat();
    }
    return q / std::sqrt(lengthSquared);
}

Mat4 Camera::viewMatrix() const {
    // The camera's pose without the object's scale; its inverse takes world space to camera space.
    // An unrotated camera at z = 10 sees the origin at z = -10.
    const Mat4 world = glm::translate(Mat4(1), eyePosition()) * glm::mat4_cast(viewRotation());
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

void Camera::onActivated() {
    RenderScene::addOnce(RenderScene::current().cameras_, this);
}
void Camera::onDeactivated() {
    std::erase(RenderScene::current().cameras_, this);
}

KV_TYPE(Camera) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("near", &Camera::nearClip);
    t.field("far", &Camera::farClip);
    t.field("depth", &Camera::depth);
    t.field("clear", &Camera::clear, {"sky", "color", "depth", "nothing"});
    t.field("clearColor", &Camera::clearColor);
}

}  // namespace kv
