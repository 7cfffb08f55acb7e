/*
 * Stands in for a window: it installs itself as the current screen, keeps the requested size and
 * passes each accepted size on to the interface, while rendering only advances particles.
 */
#include "platform/window/headless/headless_platform.h"

#include "platform/core/game_time.h"
#include "platform/core/log.h"
#include "platform/render/render_scene.h"
#include "platform/ui/ui_system.h"

namespace kv {

HeadlessPlatform::HeadlessPlatform(Resolution display) : display_(display) {
    setScreen(this);
}

HeadlessPlatform::~HeadlessPlatform() {
    // Another screen may have been installed since; only this one's own registration is cleared.
    if (hasScreen() && &screen() == this) setScreen(nullptr);
}

void HeadlessPlatform::setUiSystem(ui::UiSystem* ui) {
    ui_ = ui;
    // Hands over the current size at once, since a resolution may have been set before the
    // interface was attached.
    if (ui_) ui_->setWindowSize({float(size_.width), float(size_.height)});
}

void HeadlessPlatform::render() {
    RenderScene::current().stepParticles(time().delta);
}

void HeadlessPlatform::setResolution(int width, int height, bool fullScreen) {
    // A refused size leaves the full-screen state unchanged too.
    if (width <= 0 || height <= 0) {
        log(LogLevel::warn, "screen resolution {}x{} ignored: the size must be positive", width,
            height);
        return;
    }
    size_ = {width, height};
    fullScreen_ = fullScreen;
    if (ui_) ui_->setWindowSize({float(width), float(height)});
}

std::optional<Image> HeadlessPlatform::capture(const PixelRect&) const {
    log(LogLevel::warn, "screen capture is unavailable: a headless run draws no frames");
    return std::nullopt;
}

}  // namespace kv
