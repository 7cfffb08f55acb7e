// Where a widget sits inside its parent's rectangle.
//
// Anchors are fractions of the parent rectangle, (0,0) its top-left corner and
// (1,1) its bottom-right. With anchorMin == anchorMax the widget has a fixed
// `size` and sits with its `pivot` at the anchor point moved by `offset`; with
// anchors apart it stretches between them, and `size` is added to the stretched
// size. `size` and `offset` are in reference pixels (see canvas.h), y down.
//
//   {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
//    "pivot": [1, 1], "offset": [-20, -20], "size": [160, 160]}   // bottom-right button
//
// An object under a canvas without a RectTransform fills its parent (a panel
// that only groups its children).
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/ui/screen_rect.h"

namespace kv::ui {

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{100, 100};

    // This widget's rectangle inside `parent` (window pixels) at canvas scale `scale`.
    ScreenRect place(const ScreenRect& parent, float scale) const;
};

}  // namespace kv::ui
