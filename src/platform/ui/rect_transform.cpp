/*
 * Works out a widget's rectangle from its parent's rectangle, its anchors and the canvas scale.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene/reflection.h"

namespace kv::ui {

KV_TYPE(RectTransform) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("offset", &RectTransform::offset);
    t.field("size", &RectTransform::size);
}

ScreenRect RectTransform::place(const ScreenRect& parent, float scale) const {
    const Vec2 parentSize{parent.width, parent.height};
    const Vec2 anchorLow = parent.min() + anchorMin * parentSize;
    const Vec2 anchorHigh = parent.min() + anchorMax * parentSize;
    const Vec2 stretch = anchorHigh - anchorLow;
    // Only size is scaled, as stretch is already in window pixels.
    const Vec2 extent = stretch + size * scale;
    const Vec2 pivotPoint = anchorLow + stretch * pivot + offset * scale;
    // Parent 1280 x 720, scale 1, anchors and pivot (1,1), offset -20, size 160: pivotPoint is
    // (1260, 700), low (1100, 540).
    const Vec2 low = pivotPoint - extent * pivot;
    return {low.x, low.y, extent.x, extent.y};
}

}  // namespace kv::ui
