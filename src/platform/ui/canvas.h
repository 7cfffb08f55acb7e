// The root of a user interface: every active object under an object carrying a
// Canvas is laid out and drawn as a widget, in hierarchy order.
//
// Scaling: widget sizes and offsets are in reference pixels (1280 x 720 by
// default) and are multiplied by scale = min(window width / reference width,
// window height / reference height), so the whole reference layout always fits
// the window. The canvas itself covers the whole window; anchors place widgets
// relative to it, so a corner button stays in its corner at any aspect ratio.
//
// Order: canvases are drawn by sortOrder, lowest first, and those of equal order
// in creation order; the last drawn gets pointers first. Overlays that must cover
// the game's own screens (adverts) sit at a higher order.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace kv::ui {

class Canvas : public Component {
  public:
    Vec2 referenceResolution{1280, 720};
    int sortOrder = 0;

    float scaleFor(Vec2 windowSize) const;
};

}  // namespace kv::ui
