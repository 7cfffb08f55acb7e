/*
 * Each frame hands the assets root to the texture and font caches, draws the current scene's
 * cameras in order into the back buffer or a smaller off-screen target, stretches that target over
 * the window, then draws the widgets at window size. The stretch must come before the widgets
 * because it overwrites every window pixel.
 */
#include "platform/render/gl/renderer.h"

namespace kv::gl {

Renderer::Renderer() : world_(textures_), ui_(textures_, fonts_) {}

void Renderer::drawFrame(const World& world, Resolution size, Vec2 uiLayoutSize) {
    textures_.setAssetsRoot(world.assetsRoot());
    fonts_.setAssetsRoot(world.assetsRoot());
    const RenderScene& scene = RenderScene::current();
    const float aspect = float(size.width) / float(std::max(size.height, 1));

    const std::vector<Camera*> cameras = scene.camerasInOrder();
    const QualitySettings& quality = qualitySettings(scene.quality());
    world_.beginFrame(scene, cameras.empty() ? nullptr : cameras.front(), aspect, quality);
    // At full scale the world goes straight into the back buffer: no copy to pay for.
    const bool scaled = quality.renderScale < 1;
    const Resolution worldSize = scaled ? scaledSize(size, quality.renderScale) : size;
    if (scaled) {
        scaledWorld_.bind(worldSize);
    } else {
        scaledWorld_.release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.width, size.height);
    }
    // A first camera that keeps the old colour would leave the previous contents showing, so the
    // target starts black here. With no camera at all, this clear is the whole world image.
    if (cameras.empty() || cameras.front()->clear == CameraClear::depth ||
        cameras.front()->clear == CameraClear::nothing) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const Camera* camera : cameras) world_.drawCamera(scene, *camera, worldSize);
    if (scaled) scaledWorld_.presentTo(size);
    worldSize_ = worldSize;

    std::vector<ui::UiElement> elements = ui::layoutUi(world, uiLayoutSize);
    const Vec2 density(float(size.width) / std::max(uiLayoutSize.x, 1.0f),
                       float(size.height) / std::max(uiLayoutSize.y, 1.0f));
    // Layout units become window pixels: a 1280 x 720 window laid out as 640 x 360 has density 2 x
    // 2, so x 10 becomes 20. The single element scale follows the vertical density.
    if (density != Vec2(1)) {
        for (ui::UiElement& e : elements) {
            e.rect = {e.rect.x * density.x, e.rect.y * density.y, e.rect.width * density.x,
                      e.rect.height * density.y};
            e.scale *= density.y;
        }
    }
    ui_.draw(elements, size);

    counts_ = {world_.counts().drawCalls + ui_.drawCalls(), world_.counts().instances,
               int(cameras.size()), int(elements.size())};
}

}  // namespace kv::gl
