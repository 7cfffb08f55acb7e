/*
 * Flattens the object tree into a list of placed widgets in drawing order, and finds the rectangle
 * of a single object. layoutUi collects the outermost canvases, sorts them and walks down from
 * each, handing rectangle, scale and tinting button from parent to child. screenRectOf climbs to
 * the nearest canvas and comes back down. Both place objects through placeIn, so they follow the
 * same rules.
 */
#include "platform/ui/layout.h"

#include <algorithm>

#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace kv::ui {
namespace {

template <class T>
T* enabledComponent(const GameObject& object) {
    T* component = object.getComponent<T>();
    return component && component->enabled() ? component : nullptr;
}

// A canvas (even one inside another) starts again from the whole window at its own scale.
ScreenRect placeIn(const GameObject& object, const ScreenRect& parent, float& scale,
                   Vec2 windowSize) {
    if (const auto* canvas = enabledComponent<Canvas>(object)) {
        // Written through the reference, so the caller goes on to use this canvas's scale for
        // everything beneath it.
        scale = canvas->scaleFor(windowSize);
        return {0, 0, windowSize.x, windowSize.y};
    }
    const auto* rect = enabledComponent<RectTransform>(object);
    return rect ? rect->place(parent, scale) : parent;
}

void layOut(GameObject& object, const ScreenRect& parentRect, float scale, const Canvas& canvas,
            const Button* tintedBy, Vec2 windowSize, std::vector<UiElement>& out) {
    const ScreenRect rect = placeIn(object, parentRect, scale, windowSize);
    Button* button = enabledComponent<Button>(object);
    // An object without an enabled button keeps the one handed down; a button inside another takes
    // over for its own subtree.
    if (button) tintedBy = button;
    out.push_back({&object, rect, scale, &canvas, enabledComponent<Image>(object),
                   enabledComponent<TextLabel>(object), button, tintedBy});
    for (GameObject* child : object.children())
        if (child->activeInHierarchy() && !child->destroyed())
            layOut(*child, rect, scale, canvas, tintedBy, windowSize, out);
}

// The first canvas met on the way down from each root, in creation order.
void findCanvases(GameObject& object, std::vector<const Canvas*>& out) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    // The search stops here because layOut reaches canvases nested deeper; listing them too would
    // put their widgets in the result twice.
    if (const auto* canvas = enabledComponent<Canvas>(object)) return out.push_back(canvas);
    for (GameObject* child : object.children()) findCanvases(*child, out);
}

}  // namespace

bool UiElement::blocksPointers() const {
    return (image && image->blocksPointers) || button;
}

std::vector<UiElement> layoutUi(const World& world, Vec2 windowSize) {
    std::vector<const Canvas*> canvases;
    for (GameObject* root : world.roots()) findCanvases(*root, canvases);
    // Must be stable to keep equal orders as found: sortOrder 1, 0, 1 gives the second canvas,
    // then the first, then the third.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<UiElement> out;
    for (const Canvas* canvas : canvases)
        layOut(canvas->gameObject(), {}, 1, *canvas, nullptr, windowSize, out);
    return out;
}

std::optional<ScreenRect> screenRectOf(const GameObject& object, Vec2 windowSize) {
    std::vector<const GameObject*> chain;  // from the object up to its nearest canvas
    for (const GameObject* at = &object;; at = at->parent()) {
        if (!at) return std::nullopt;
        chain.push_back(at);
        if (enabledComponent<Canvas>(*at)) break;
    }
    ScreenRect rect;
    float scale = 1;
    // Walked in reverse, canvas first, since each rectangle is placed inside its parent's. The
    // canvas replaces the empty starting rectangle and the scale of 1.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        rect = placeIn(**it, rect, scale, windowSize);
    return rect;
}

}  // namespace kv::ui
