/*
 * Gives each renderer its material and lists it in the current RenderScene while it is active.
 * onBuilt picks either the shared file material or a private one made from the renderer's own
 * colour and texture, and ownsMaterial_ records which, so ownMaterial knows whether it must copy
 * before handing out something to change.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/log.h"
#include "platform/render/render_scene.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace kv {

void MeshRenderer::onBuilt() {
    if (!material.empty()) {
        if (color != Color{} || !texture.empty())
            log(LogLevel::warn,
                "{}: names the material {} and its own color/texture; the material wins",
                describe(), material.path);
        material_ = materialPtrOf(gameObject().world().assetsRoot(), material);
        return;
    }
    // With no file named, the material is private from the start, so ownMaterial() returns it
    // without copying.
    material_ = std::make_shared<Material>();
    material_->name = describe();
    material_->color = color;
    material_->mainTexture = texture;
    ownsMaterial_ = true;
}

Material& MeshRenderer::sharedMaterial() {
    return *material_;
}

Material& MeshRenderer::ownMaterial() {
    if (!ownsMaterial_) {
        // Copies the current values, then drops this renderer's hold on the shared material;
        // references taken earlier from sharedMaterial() still point to the shared one.
        material_ = std::make_shared<Material>(*material_);
        material_->name += " (copy for " + describe() + ")";
        ownsMaterial_ = true;
    }
    return *material_;
}

// `shared` must not be null, as the accessors dereference it unchecked. Clearing the flag makes
// the next ownMaterial() copy the new material rather than change it for everyone.
void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> shared) {
    material_ = std::move(shared);
    ownsMaterial_ = false;
}

void MeshRenderer::onActivated() {
    RenderScene::addOnce(RenderScene::current().renderers_, this);
}
void MeshRenderer::onDeactivated() {
    std::erase(RenderScene::current().renderers_, this);
}

KV_TYPE(MeshRenderer) {
    t.field("mesh", &MeshRenderer::mesh,
            {"box", "sphere", "capsule", "cylinder", "plane", "track"});
    t.field("material", &MeshRenderer::material);
    t.field("color", &MeshRenderer::color);
    t.field("texture", &MeshRenderer::texture);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace kv
