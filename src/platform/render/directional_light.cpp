/*
 * Puts an active light into the current render scene's light list and takes it out again on
 * deactivation.
 */
#include "platform/render/directional_light.h"

#include "platform/render/render_scene.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"

namespace kv {

Vec3 DirectionalLight::direction() const {
    // Without a rotation the light travels along (0, 0, -1); normalising keeps the length at 1 if
    // the rotation has drifted slightly.
    return glm::normalize(gameObject().rotation() * Vec3(0, 0, -1));
}

void DirectionalLight::onActivated() {
    RenderScene::addOnce(RenderScene::current().lights_, this);
}
void DirectionalLight::onDeactivated() {
    std::erase(RenderScene::current().lights_, this);
}

KV_TYPE(DirectionalLight) {
    t.field("color", &DirectionalLight::color);
    t.field("intensity", &DirectionalLight::intensity);
    t.field("shadows", &DirectionalLight::shadows);
    t.field("shadowStrength", &DirectionalLight::shadowStrength);
    t.field("shadowDistance", &DirectionalLight::shadowDistance);
}

}  // namespace kv
