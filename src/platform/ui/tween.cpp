/*
 * Animates one property of an object relative to the values it had before its first play.
 * restart() records those values once, rewinds the clock and shows the start value. While playing,
 * tick() advances the clock, turns it into a fraction, bends that through eased() and hands it to
 * apply(), which writes to the object. Playing stops by itself once delay and duration have
 * passed.
 */
#include "platform/ui/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/current.h"
#include "platform/core/game_time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace kv::ui {

KV_TYPE(Tween) {
    t.field("property", &Tween::property, {"scale", "position", "colour"});
    t.field("from", &Tween::from);
    t.field("to", &Tween::to);
    t.field("fromColor", &Tween::fromColor);
    t.field("toColor", &Tween::toColor);
    t.field("duration", &Tween::duration);
    t.field("delay", &Tween::delay);
    t.field("ease", &Tween::ease, {"linear", "outQuad", "inOutSine", "outBack"});
    t.field("unscaledTime", &Tween::unscaledTime);
    t.field("playOnEnable", &Tween::playOnEnable);
    t.op("restart", &Tween::restart);
}

float eased(Ease ease, float t) {
    // During the delay the fraction is negative, and the last tick usually lands past 1; clamping
    // turns both into the exact ends.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::linear:
            return t;
        case Ease::outQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::inOutSine:
            return 0.5f - 0.5f * std::cos(t * 3.14159265f);
        case Ease::outBack: {
            // Passes the end by about a tenth and settles back: a pop.
            constexpr float overshoot = 1.70158f;
            const float u = t - 1;
            // At t = 0.5, u is -0.5 and this gives 1 - 0.338 + 0.425, about 1.09.
            return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
        }
    }
    return t;
}

void Tween::onCreate() {
    keepSceneValues();
}

void Tween::onEnable() {
    if (playOnEnable) restart();
}

void Tween::keepSceneValues() {
    // Only the first call records. Recording again after apply() has written to the object would
    // compound: a size already scaled by 0.6 would restart at 0.36.
    if (kept_) return;
    kept_ = true;
    if (const auto* rect = gameObject().getComponent<RectTransform>()) {
        sceneSize_ = rect->size;
        sceneOffset_ = rect->offset;
    }
    sceneScale_ = gameObject().scale();
    scenePosition_ = gameObject().localPosition();
}

void Tween::restart() {
    // Must precede apply(), which overwrites these values; it also covers a restart that comes
    // before onCreate().
    keepSceneValues();
    elapsed_ = 0;
    playing_ = true;
    apply(0);
}

void Tween::tick() {
    if (!playing_) return;
    elapsed_ += unscaledTime ? kv::time().unscaledDelta : kv::time().delta;
    // With delay 0.2 and duration 0.4, 0.3 seconds elapsed gives 0.25. A duration of 0 cannot be
    // divided by, so the value jumps to its end when the delay is over.
    const float t = duration > 0 ? (elapsed_ - delay) / duration : (elapsed_ >= delay ? 1.0f : 0);
    apply(eased(ease, t));
    // Tested after apply(), so the final tick still writes the end value.
    if (elapsed_ >= delay + duration) playing_ = false;
}

void Tween::apply(float t) {
    const Vec3 value = from + (to - from) * t;
    GameObject& object = gameObject();
    auto* rect = object.getComponent<RectTransform>();
    switch (property) {
        case TweenProperty::scale:
            if (rect)
                rect->size = sceneSize_ * Vec2(value.x, value.y);
            else
                object.setScale(sceneScale_ * value);
            break;
        case TweenProperty::position:
            if (rect)
                rect->offset = sceneOffset_ + Vec2(value.x, value.y);
            else
                object.setLocalPosition(scenePosition_ + value);
            break;
        case TweenProperty::colour: {
            const auto mix = [t](float a, float b) { return a + (b - a) * t; };
            const Color colour{mix(fromColor.r, toColor.r), mix(fromColor.g, toColor.g),
                               mix(fromColor.b, toColor.b), mix(fromColor.a, toColor.a)};
            if (auto* image = object.getComponent<Image>())
                image->color = colour;
            else if (auto* label = object.getComponent<TextLabel>())
                label->color = colour;
            break;
        }
    }
}

}  // namespace kv::ui
