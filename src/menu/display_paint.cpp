/*
 * Walks an object's whole subtree and gives a picture to the renderers that draw one chosen
 * material. DisplayPaint does this once, on creation; ChosenPaint calls the same function.
 */
#include "menu/display_paint.h"

#include "platform/scene/game_object.h"

KV_TYPE(DisplayPaint) {
    t.field("material", &DisplayPaint::material);
    t.field("texture", &DisplayPaint::texture);
}

namespace korvane {

void wearPicture(kv::GameObject& object, const kv::MaterialAsset& material,
                 const kv::TextureAsset& texture) {
    // Renderers with another material keep their look, so one model can mix painted and unpainted
    // parts.
    for (auto* renderer : object.getComponents<kv::MeshRenderer>())
        if (renderer->material == material) renderer->ownMaterial().mainTexture = texture;
    for (kv::GameObject* child : object.children()) wearPicture(*child, material, texture);
}

}  // namespace korvane

void DisplayPaint::onCreate() {
    korvane::wearPicture(gameObject(), material, texture);
}
