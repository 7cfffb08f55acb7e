// A quick side-to-side shake of a widget: the answer to a tap that cannot be done
// (a sale without the coins, a locked level). It moves the widget's offset and
// puts it back exactly where the scene had it; a new shake while one runs starts
// again from that place.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace korvane {

class WidgetShake {
  public:
    static constexpr float seconds = 0.45f;
    static constexpr float amplitude = 14;  // reference pixels, fading to none
    static constexpr float swingsPerSecond = 9;

    // Shakes `widget` (which has a RectTransform) on `owner`'s routines, in real time.
    void start(kv::Behaviour& owner, kv::GameObject& widget);
    bool shaking() const { return shaking_; }
    // Puts the widget back at rest now; the owner calls it when it is hidden, which
    // ends its routines wherever they are.
    void settle();

  private:
    kv::Routine swing();

    kv::Ref<kv::GameObject> widget_;
    kv::Vec2 rest_{0, 0};
    bool shaking_ = false;
    kv::RoutineHandle handle_;
};

}  // namespace korvane
