/*
 * Each frame sets the offset to the saved rest place plus a fading sine, so errors do not add up.
 * A new start and the end of the swing both go through settle(), which restores that place.
 */
#include "menu/widget_shake.h"

#include <cmath>
#include <numbers>

#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/ui/rect_transform.h"

namespace korvane {

void WidgetShake::start(kv::Behaviour& owner, kv::GameObject& widget) {
    // Must come before the offset is read, or a place in mid-swing would be saved as the rest.
    settle();
    widget_ = &widget;
    rest_ = widget.getComponent<kv::ui::RectTransform>()->offset;
    shaking_ = true;
    handle_ = owner.startRoutine(swing());
}

kv::Routine WidgetShake::swing() {
    // Real time, so the shake runs the same while a prompt holds the game still.
    const double started = kv::time().unscaledTime;
    for (;;) {
        const float t = static_cast<float>(kv::time().unscaledTime - started);
        if (t >= seconds) break;
        auto* place = widget_ ? widget_->getComponent<kv::ui::RectTransform>() : nullptr;
        if (!place) break;
        // Halfway, at 0.225 s, the fade is 0.5 and the reach 7.
        const float fade = 1 - t / seconds;
        place->offset.x =
            rest_.x +
            amplitude * fade * std::sin(2 * std::numbers::pi_v<float> * swingsPerSecond * t);
        co_await kv::nextFrame();
    }
    settle();
}

void WidgetShake::settle() {
    handle_.stop();
    // Without this check, a call after the shake has ended would overwrite an offset set since.
    if (shaking_)
        if (kv::GameObject* widget = widget_.get())
            widget->getComponent<kv::ui::RectTransform>()->offset = rest_;
    shaking_ = false;
}

}  // namespace korvane
