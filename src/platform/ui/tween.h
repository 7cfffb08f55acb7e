// A value animation configured on an object and restarted by code: a panel that
// pops open, a star that swells when it lights. Each restart plays it from its
// beginning: after `delay`, over `duration` seconds, the value moves from `from`
// to `to` along the ease.
//
//   scale     the widget's rectangle size times the value (x, y), or, on an
//             object without a RectTransform, its scale
//   position  added to the widget's offset (x, y), or to the local position
//   colour    the Image's colour (fromColor to toColor), or the TextLabel's
//
// The sizes and positions the scene gave are kept, so a restart in the middle of
// a play starts cleanly again. Unscaled time lets a prompt animate while the game
// is stopped (time scale 0).
//
//   {"type": "Tween", "property": "scale", "from": [0.6, 0.6, 1], "to": [1, 1, 1],
//    "duration": 0.35, "ease": "outBack", "unscaledTime": true, "playOnEnable": true}
#pragma once

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

namespace kv::ui {

enum class TweenProperty { scale, position, colour };
enum class Ease { linear, outQuad, inOutSine, outBack };

// `t` from 0 to 1 along the ease; 0 and 1 map to themselves.
float eased(Ease ease, float t);

class Tween : public Behaviour {
  public:
    TweenProperty property = TweenProperty::scale;
    Vec3 from{1, 1, 1};
    Vec3 to{1, 1, 1};
    Color fromColor{1, 1, 1, 1};
    Color toColor{1, 1, 1, 1};
    float duration = 0.3f;  // seconds
    float delay = 0;        // seconds before the value starts to move
    Ease ease = Ease::outQuad;
    bool unscaledTime = false;
    bool playOnEnable = false;

    // Plays from the beginning; the start value shows at once.
    void restart();
    bool playing() const { return playing_; }

    void onCreate() override;
    void onEnable() override;
    void tick() override;

  private:
    void keepSceneValues();
    void apply(float t);

    bool kept_ = false;
    Vec2 sceneSize_{0, 0};
    Vec2 sceneOffset_{0, 0};
    Vec3 sceneScale_{1, 1, 1};
    Vec3 scenePosition_{0, 0, 0};
    bool playing_ = false;
    float elapsed_ = 0;
};

}  // namespace kv::ui
