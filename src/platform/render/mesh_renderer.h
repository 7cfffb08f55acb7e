// Scene-file fields of MeshRenderer:
//   mesh ("box"|"sphere"|"capsule"|"cylinder"|"plane"|"track"), material,
//   color, texture (used when no material file is named), castShadows, receiveShadows
#pragma once

#include <memory>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

namespace kv {

enum class MeshShape { box, sphere, capsule, cylinder, plane, track };

// Draws a unit shape scaled by its object's scale: box 1 x 1 x 1, sphere of
// diameter 1, capsule and cylinder 2 high (along y) and 1 across, plane 1 x 1
// facing +y. "track" draws the TrackProfile on the same object.
class MeshRenderer final : public Component {
  public:
    MeshShape mesh = MeshShape::box;
    MaterialAsset material;  // a shared material file
    Color color;             // only without a material file: this renderer's own colour
    TextureAsset texture;    // only without a material file: this renderer's own texture
    bool castShadows = true;
    bool receiveShadows = true;

    // The material drawn: the shared one until ownMaterial() makes a copy.
    Material& sharedMaterial();
    // This renderer's own copy of its material, made on the first call; changing
    // it leaves every other renderer alone.
    Material& ownMaterial();
    bool hasOwnMaterial() const { return ownsMaterial_; }
    // Draws with another shared material from now on (drops an own copy).
    void setSharedMaterial(std::shared_ptr<Material> material);
    const Material& drawnMaterial() const { return *material_; }

  protected:
    void onBuilt() override;
    void onActivated() override;
    void onDeactivated() override;

  private:
    std::shared_ptr<Material> material_ = std::make_shared<Material>();
    bool ownsMaterial_ = false;
};

}  // namespace kv
