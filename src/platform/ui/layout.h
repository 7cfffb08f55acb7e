// The laid-out user interface of a frame: every active object under each active
// Canvas (canvases by sortOrder, then roots in creation order; inside each, depth
// first, parents before children), with its screen rectangle and widgets. The
// renderer draws it front to back in this order; pointer routing searches it back
// to front (the last drawn is on top).
#pragma once

#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/ui/screen_rect.h"

namespace kv {
class World;
}

namespace kv::ui {

class Button;
class Canvas;
class Image;
class KeyBinding;
class TextLabel;

struct UiElement {
    GameObject* object = nullptr;
    ScreenRect rect;
    float scale = 1;                 // canvas scale: reference pixels -> window pixels (font sizes)
    const Canvas* canvas = nullptr;  // the outermost canvas it is laid out under
    Image* image = nullptr;          // enabled widgets on the object, or null
    TextLabel* label = nullptr;
    Button* button = nullptr;
    // The button whose pressed or disabled colour it is drawn in: its own, or the nearest one
    // above it, so a button drawn in layers (shadow, face, ring, icon) looks pressed as a whole.
    const Button* tintedBy = nullptr;

    // Takes pointer presses over its rectangle (a blocking Image or a Button).
    bool blocksPointers() const;
};

std::vector<UiElement> layoutUi(const World& world, Vec2 windowSize);

// The screen rectangle of one object under a canvas, active or not (none when under no canvas).
std::optional<ScreenRect> screenRectOf(const GameObject& object, Vec2 windowSize);

}  // namespace kv::ui
