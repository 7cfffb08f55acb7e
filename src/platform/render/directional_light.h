// Conventions: a directional light shines along its object's local -z, as a camera
// looks along it.
//
// Scene-file fields of DirectionalLight:
//   color, intensity, shadows, shadowStrength, shadowDistance
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace kv {

// The sun: lights every surface from its object's -z direction and casts the
// scene's shadows. One per scene; with several the first activated wins.
class DirectionalLight final : public Component {
  public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.8f;  // 0 = no darkening, 1 = only ambient light in shadow
    float shadowDistance = 60;    // shadows are drawn this far from the camera

    // The direction the light travels, in world space.
    Vec3 direction() const;

  protected:
    void onActivated() override;
    void onDeactivated() override;
};

}  // namespace kv
