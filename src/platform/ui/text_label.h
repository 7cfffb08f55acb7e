// A line or block of UTF-8 text drawn inside the widget's rectangle. fontSize is
// in reference pixels (multiplied by the canvas scale when drawn). Labels never
// block pointers: a label on a button lets its presses through to the button.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

namespace kv::ui {

enum class TextAlignment {
    upperLeft,
    upperCenter,
    upperRight,
    middleLeft,
    middleCenter,
    middleRight,
    lowerLeft,
    lowerCenter,
    lowerRight,
};

class TextLabel : public Component {
  public:
    std::string text;
    FontAsset font;  // empty: the default font
    int fontSize = 24;
    Color color{0, 0, 0, 1};
    TextAlignment alignment = TextAlignment::middleCenter;

    // Where the text sits in each direction: 0 left/top, 0.5 centre, 1 right/bottom.
    float horizontalPlacement() const;
    float verticalPlacement() const;
};

}  // namespace kv::ui
