/*
 * Places the camera from the target's position in the late tick. Of the camera's own position only
 * the height carries over between frames: it is blended from the current y, held within the
 * allowed lag, then raised to the ground floor. The x is worked out afresh from the target, so its
 * pull doesn't build up.
 */
#include "camera/smooth_follow.h"

#include <algorithm>

#include "camera/camera_math.h"
#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/scene/reflection.h"

KV_TYPE(SmoothFollow) {
    t.field("target", &SmoothFollow::target);
    t.field("distance", &SmoothFollow::distance);
    t.field("height", &SmoothFollow::height);
    t.field("heightDamping", &SmoothFollow::heightDamping);
    t.field("maxHeightLag", &SmoothFollow::maxHeightLag);
    t.field("MinLeft", &SmoothFollow::MinLeft);
    t.field("MaxRight", &SmoothFollow::MaxRight);
    t.field("groundClearance", &SmoothFollow::groundClearance);
    t.field("firstValue", &SmoothFollow::firstValue);
    t.field("secondValue", &SmoothFollow::secondValue);
    t.field("angleValue", &SmoothFollow::angleValue);
    t.field("fourthValue", &SmoothFollow::fourthValue);
}

void SmoothFollow::lateTick() {
    if (!target) return;
    const float dt = kv::time().delta;
    const kv::Vec3 targetPosition = target->position();
    kv::GameObject& self = gameObject();
    const float settled = targetPosition.y + height;
    // With the target at 0, height 5, a lag limit of 3 and a blend of 0.04, a camera at 20 blends
    // to 19.4 and is clamped to 8.
    const float trailing =
        std::clamp(korvane::camera::lerpClamped(self.position().y, settled, heightDamping * dt),
                   settled - maxHeightLag, settled + maxHeightLag);
    // Comes after the lag limit, so the ground wins where the two disagree.
    const float y = floor_.raise(trailing, targetPosition, groundClearance);
    const float x = korvane::camera::lerpClamped(targetPosition.x, MaxRight, MinLeft);
    self.setPosition({x, y, distance});
    self.setRotation(
        korvane::camera::orientationFrom(firstValue, secondValue, angleValue, fourthValue));
}
