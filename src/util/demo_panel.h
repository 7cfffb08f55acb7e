// The buttons of the render demo scene: each shows off one thing the renderer
// does, and the status line says what just happened.
//
//   ToggleSunset  the sun turns from noon white to a low orange and back
//   Fireworks     plays the fireworks effect with its child effects
//   PaintCrate    gives one crate its own material copy in the next colour
//   TintBarrels   changes the shared barrel material: every barrel follows
#pragma once

#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/ui/widgets.h"

class DemoPanel : public kv::Behaviour {
  public:
    kv::Ref<kv::DirectionalLight> sun;
    kv::Ref<kv::ParticleEffect> fireworks;
    kv::Ref<kv::MeshRenderer> crate;
    kv::Ref<kv::MeshRenderer> barrel;
    kv::Ref<kv::ui::TextLabel> status;

    void ToggleSunset();
    void Fireworks();
    void PaintCrate();
    void TintBarrels();

  private:
    void say(const std::string& line);
    bool sunset_ = false;
    int crateColour_ = 0;
    int barrelColour_ = 0;
};
