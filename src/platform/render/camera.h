// Conventions: a camera looks along its object's local -z with local +y up, so an
// unrotated camera at positive z sees the side view with +x to the right.
//
// Scene-file fields of Camera:
//   fieldOfView, near, far, depth, clear ("sky"|"color"|"depth"|"nothing"), clearColor
#pragma once

#include <glm/mat4x4.hpp>

#include <cstdint>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace kv {

using Mat4 = glm::mat4;

enum class CameraClear { sky, color, depth, nothing };

// Draws the world as seen from its object. Enabled cameras draw in order of
// `depth` (lower first; equal depths in creation order); a disabled one draws nothing.
class Camera final : public Component {
  public:
    Camera();

    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    CameraClear clear = CameraClear::sky;
    Color clearColor{0.19f, 0.30f, 0.47f, 1};

    // The object's pose as the camera uses it: an all-zero rotation (unset data)
    // reads as no rotation, with a warning logged once per camera.
    Vec3 eyePosition() const { return gameObject().position(); }
    Quat viewRotation() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    uint64_t serial() const { return serial_; }

  protected:
    void onActivated() override;
    void onDeactivated() override;

  private:
    uint64_t serial_;
    mutable bool warnedZeroRotation_ = false;
};

}  // namespace kv
