// A rectangle on the window in pixels, origin at the top-left corner, y growing
// downwards: the same space as pointer positions (mouse and fingers).
#pragma once

#include "platform/core/math.h"

namespace kv::ui {

struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Edges included on the top-left, excluded on the bottom-right, so neighbours never share a
    // point.
    bool contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace kv::ui
