// Dresses a shop's display model in one item's picture: every renderer under the
// object that draws `material` gets its own copy of it with `texture`, so the
// shared material the level draws the rider or bike with stays as it is.
#pragma once

#include "platform/render/mesh_renderer.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/reflection.h"

class DisplayPaint : public kv::Behaviour {
  public:
    kv::MaterialAsset material;  // "materials/Bike.json"
    kv::TextureAsset texture;    // "textures/bike_1.png"

    void onCreate() override;
};

namespace korvane {

// Every renderer under `object` that draws `material` gets its own copy of it with `texture`.
void wearPicture(kv::GameObject& object, const kv::MaterialAsset& material,
                 const kv::TextureAsset& texture);

}  // namespace korvane
