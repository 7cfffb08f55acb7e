/*
 * Keeps one shared registry of live render components and works out the camera order, the
 * environment in force and the particle step from its lists.
 */
#include "platform/render/render_scene.h"

#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/particle_effect.h"

namespace kv {

RenderScene& RenderScene::current() {
    static RenderScene scene;
    return scene;
}

std::vector<Camera*> RenderScene::camerasInOrder() const {
    std::vector<Camera*> ordered = cameras_;
    std::sort(ordered.begin(), ordered.end(), [](const Camera* a, const Camera* b) {
        // std::sort is not stable, so cameras of equal depth fall back to the serial for a
        // repeatable order.
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->serial() < b->serial();
    });
    return ordered;
}

const Environment& RenderScene::environment() const {
    static const Environment defaults;
    return environments_.empty() ? defaults : *environments_.back();
}

void RenderScene::stepParticles(float dt) {
    for (ParticleEffect* effect : effects_) effect->simulate(dt);
}

}  // namespace kv
