// Dresses the rider and the bike in the textures of the rider and bike chosen in
// the shops. The two materials are shared files, so every bike-and-rider copy
// made later in the level wears the chosen textures too.
#pragma once

#include <vector>

#include "platform/render/material.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/object.h"
#include "platform/scene/reflection.h"

class PlayerActivate : public kv::Behaviour {
  public:
    static kv::Ref<PlayerActivate> instance;

    kv::MaterialAsset HeroMat;               // the rider's suit material
    std::vector<kv::TextureAsset> HeroText;  // rider textures by rider number, 0..3
    kv::TextureAsset first, second, third;   // bike textures for bikes 0, 1 and 2
    kv::MaterialAsset Bike;                  // the bike's paint material

    void onCreate() override;
    void setUp() override;

    static constexpr int riderCount = 4;  // the most rider textures a scene may give
};
