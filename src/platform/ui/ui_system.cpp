#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/key_binding.h"

namespace kv::ui {
namespace {

Button* enabledButton(const GameObject& object) {
    Button* button = object.getComponent<Button>();
    return button && button->enabled() ? button : nullptr;
}

// The button a press at `point` reaches in `layout`: the topmost element that blocks
// pointers decides, and it reaches its own button or its nearest ancestor's.
Button* buttonIn(const std::vector<UiElement>& layout, Vec2 point) {
    for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
        if (!it->blocksPointers() || !it->rect.contains(point)) continue;
        for (const GameObject* at = it->object; at; at = at->parent())
            if (Button* button = enabledButton(*at))
                return button->acceptsPresses() ? button : nullptr;
        return nullptr;
    }
    return nullptr;
}

}  // namespace

Button* UiSystem::buttonAt(Vec2 point) const {
    // Laid out afresh for each press: a handler earlier in the frame may have opened a panel.
    return buttonIn(layoutUi(world(), windowSize_), point);
}

void UiSystem::frameStart() {
    dropPressesOfLostButtons();
    for (const Touch& touch : input().touches()) routeTouch(touch);
    updateKeysAndHoldControls();
}

// Presses on buttons that went away or stopped taking presses have ended.
void UiSystem::dropPressesOfLostButtons() {
    std::erase_if(held_, [](const auto& entry) {
        Button* button = entry.second.button.get();
        if (button && !button->acceptsPresses()) button->releaseAll();
        return !button || !button->acceptsPresses();
    });
}

void UiSystem::routeTouch(const Touch& touch) {
    switch (touch.phase) {
        case TouchPhase::began:
            pressUnder(touch);
            break;
        case TouchPhase::ended:
        case TouchPhase::cancelled:
            releaseHeldBy(touch);
            break;
        case TouchPhase::moved:
        case TouchPhase::stationary:
            break;
    }
}

void UiSystem::pressUnder(const Touch& touch) {
    if (held_.contains(touch.id)) return;
    if (Button* button = buttonAt(touch.position))
        held_.emplace(touch.id, Hold{button, button->press()});
}

void UiSystem::releaseHeldBy(const Touch& touch) {
    const auto held = held_.find(touch.id);
    if (held == held_.end()) return;
    const Hold hold = held->second;
    held_.erase(held);
    if (Button* button = hold.button.get()) {
        const bool over = touch.phase == TouchPhase::ended && buttonAt(touch.position) == button;
        button->release(hold.ticket, over);
    }
}

void UiSystem::updateKeysAndHoldControls() {
    // Key bindings only have work when a key changed or one of them holds its button; hold
    // controls only when a key is down or a finger rests on no button, which they may take.
    const bool keyWork = input().keysChanged() || keysHolding_;
    const bool heldWork = input().anyKeyHeld() || aTouchHoldsNothing();
    if (!keyWork && !heldWork) return;
    if (keyWork) keysHolding_ = false;
    const std::vector<UiElement> layout = layoutUi(world(), windowSize_);
    // While an overlay holds the game, keys reach only the topmost canvas, as
    // pointers reach only its cover: Escape must not pause the game behind it.
    const Canvas* onTop = layout.empty() ? nullptr : layout.back().canvas;
    for (const UiElement& element : layout) {
        if (time().held && element.canvas != onTop) continue;
        if (keyWork) {
            for (KeyBinding* binding : element.object->getComponents<KeyBinding>()) {
                binding->update();
                keysHolding_ = keysHolding_ || binding->holding();
            }
        }
        if (heldWork && element.button && element.button->takesHeldInput &&
            element.button->takesPressesAgain())
            pressWithHeldInput(*element.button);
    }
}

bool UiSystem::aTouchHoldsNothing() const {
    return std::any_of(input().touches().begin(), input().touches().end(),
                       [&](const Touch& t) { return t.lasting() && !held_.contains(t.id); });
}

// After the key bindings, so a key that went down this frame has pressed already.
void UiSystem::pressWithHeldInput(Button& button) {
    for (KeyBinding* binding : button.gameObject().getComponents<KeyBinding>()) {
        binding->pressIfHeld();
        keysHolding_ = keysHolding_ || binding->holding();
    }
    for (const Touch& touch : input().touches())
        if (touch.lasting() && !held_.contains(touch.id) && buttonAt(touch.position) == &button)
            held_.emplace(touch.id, Hold{&button, button.press()});
}

}  // namespace kv::ui
