/*
 * Registers the canvas fields by name and works out the canvas scale.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/scene/reflection.h"

namespace kv::ui {

KV_TYPE(Canvas) {
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("sortOrder", &Canvas::sortOrder);
}

float Canvas::scaleFor(Vec2 windowSize) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // 1280 x 720 in a 1920 x 720 window gives min(1.5, 1) = 1.
    return std::min(windowSize.x / referenceResolution.x, windowSize.y / referenceResolution.y);
}

}  // namespace kv::ui
