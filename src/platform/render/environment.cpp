/*
 * Adds an active environment to the current render scene's list and removes it on deactivation.
 * The list holds bare pointers, so an environment must leave it before it is destroyed.
 */
#include "platform/render/environment.h"

#include "platform/render/render_scene.h"
#include "platform/scene/reflection.h"

namespace kv {

void Environment::onActivated() {
    RenderScene::addOnce(RenderScene::current().environments_, this);
}
void Environment::onDeactivated() {
    std::erase(RenderScene::current().environments_, this);
}

KV_TYPE(Environment) {
    t.field("skyTop", &Environment::skyTop);
    t.field("skyHorizon", &Environment::skyHorizon);
    t.field("skyBottom", &Environment::skyBottom);
    t.field("ambientSky", &Environment::ambientSky);
    t.field("ambientGround", &Environment::ambientGround);
    t.field("fog", &Environment::fog);
    t.field("fogStart", &Environment::fogStart);
    t.field("fogEnd", &Environment::fogEnd);
}

}  // namespace kv
