// Scene-file fields of Environment:
//   skyTop, skyHorizon, skyBottom, ambientSky, ambientGround, fog, fogStart, fogEnd
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace kv {

// Scene-wide look: the sky gradient behind everything (top colour overhead, the
// horizon's haze, the bottom colour a little below the horizon and further down),
// the ambient light (sky colour from above, ground colour from below) and
// distance fog that fades far surfaces into the horizon colour. A scene without
// one gets these defaults.
class Environment final : public Component {
  public:
    Color skyTop{0.23f, 0.45f, 0.78f, 1};
    Color skyHorizon{0.72f, 0.83f, 0.93f, 1};
    Color skyBottom{0.45f, 0.48f, 0.50f, 1};
    Color ambientSky{0.42f, 0.48f, 0.58f, 1};
    Color ambientGround{0.28f, 0.25f, 0.22f, 1};
    bool fog = true;
    float fogStart = 40;
    float fogEnd = 300;

  protected:
    void onActivated() override;
    void onDeactivated() override;
};

}  // namespace kv
