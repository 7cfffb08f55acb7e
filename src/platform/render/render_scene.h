// Engine side of rendering: the components the backends draw, found without a search.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/render/render_quality.h"

namespace kv {

class Camera;
class MeshRenderer;
class DirectionalLight;
class Environment;
class ParticleEffect;

// The live render components, kept up to date as they activate and deactivate,
// so backends draw without searching the world.
class RenderScene {
  public:
    static RenderScene& current();

    // Enabled cameras in drawing order.
    std::vector<Camera*> camerasInOrder() const;
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<ParticleEffect*>& particleEffects() const { return effects_; }
    // The sun and the sky: of several active ones, the last to be activated wins, so
    // a level's own sky replaces the scene's while the level is shown.
    DirectionalLight* light() const { return lights_.empty() ? nullptr : lights_.back(); }
    // The Environment activated last, or the defaults.
    const Environment& environment() const;

    // Advances every active particle effect (the platform calls this in render()).
    void stepParticles(float dt);

    // How the world is drawn from the next frame on (High until told otherwise).
    void setQuality(RenderQuality quality) { quality_ = quality; }
    RenderQuality quality() const { return quality_; }

  private:
    // The components add themselves as they activate and take themselves out as
    // they deactivate.
    friend class Camera;
    friend class MeshRenderer;
    friend class DirectionalLight;
    friend class Environment;
    friend class ParticleEffect;

    template <class T>
    static void addOnce(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }

    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<DirectionalLight*> lights_;
    std::vector<Environment*> environments_;
    std::vector<ParticleEffect*> effects_;
    RenderQuality quality_ = RenderQuality::high;
};

}  // namespace kv
