// Material files, named by a renderer's "material" field. One under assets/
// ("materials/Bike.json"):
//   {"format": 1, "color": "#d02020", "texture": "textures/bike.png",
//    "specular": 0.3, "shininess": 32, "tiling": [1, 1]}
// Every field but "format" is optional.
#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/scene/reflection.h"

namespace kv {

// How a surface looks. Materials named by a file are shared by every renderer
// that names the file, for the run of the app (a texture set on one shows on all).
struct Material {
    std::string name;          // the file it came from, or a description of a copy
    Color color;               // multiplies the texture
    TextureAsset mainTexture;  // empty: plain colour
    float specular = 0.2f;     // strength of the highlight, 0 = matte
    float shininess = 24;      // highlight exponent
    Vec2 tiling{1, 1};         // texture repeats across the surface
};

// A field naming a material file ("materials/Bike.json").
struct MaterialAsset {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const MaterialAsset&) const = default;
};

template <>
struct FieldCodec<MaterialAsset> {
    static constexpr FieldKind kind = FieldKind::asset;
    static constexpr AssetKind assetKind = AssetKind::any;
    static Value get(const MaterialAsset& v) { return v.path; }
    static void set(MaterialAsset& f, const Value& v) { f.path = std::get<std::string>(v); }
};

// Reads a material file (a path under `assetsRoot`). Throws SceneError naming the
// file, the field and what was expected.
Material loadMaterialFile(const std::string& assetsRoot, const std::string& path);

// The shared material of a file under the current world's assets folder, loaded
// on first use. A bad file is logged (file, field, what was expected) and gives a
// magenta material so the fault shows.
Material& materialOf(const MaterialAsset& asset);
std::shared_ptr<Material> materialPtrOf(const std::string& assetsRoot, const MaterialAsset& asset);
// Forgets every loaded material, so the next use reads the files again (tests).
void clearMaterialLibrary();

}  // namespace kv
