// Dresses the main menu's showcase in the player's choice: every renderer under the
// object that draws `material` wears the picture of the item the saved `choiceKey`
// names ("SelectedHero", "SelectedBike"), each time the showcase is shown, so it
// is the rider and bike the next level starts with. An unknown choice wears the
// first picture, as a level does with the free item.
#pragma once

#include <string>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/reflection.h"

class ChosenPaint : public kv::Behaviour {
  public:
    kv::MaterialAsset material;              // "materials/Rider.json"
    std::string choiceKey;                   // "SelectedHero"
    std::vector<kv::TextureAsset> pictures;  // entry k: item k's picture

    void onEnable() override;
};
