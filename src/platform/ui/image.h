// A picture drawn over the widget's rectangle, tinted by `color` (white keeps the
// picture's own colours; no picture draws a plain rectangle of `color`).
//
// Fill: with fillMethod horizontal the picture is cut to the leftmost fillAmount
// of its width (fillOrigin 1: the rightmost); with radial it is cut to a pie of
// fillAmount x 360 degrees turning clockwise from the top (fillOrigin 0), right
// (1), bottom (2) or left (3). Countdown bars set fillAmount every frame.
//
// An Image with blocksPointers (the default) takes pointer presses over its
// rectangle: a full-screen cover blocks every button drawn before it.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

namespace kv::ui {

enum class FillMethod { none, horizontal, radial };

class Image : public Component {
  public:
    TextureAsset picture;
    Color color;
    float fillAmount = 1;  // 0..1
    FillMethod fillMethod = FillMethod::none;
    int fillOrigin = 0;
    bool blocksPointers = true;
};

}  // namespace kv::ui
