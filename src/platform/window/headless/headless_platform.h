// The platform of headless runs (tests, benchmarks, replays, the autopilot): no
// window and no drawing. Particle effects still age, so effects finish playing
// as they would on screen. As the current kv::screen() it reports a 1280 x 720
// window, remembers the resolution and full-screen state set on it (the interface
// lays itself out at that size, as in a window), and says clearly that nothing can
// be captured.
#pragma once

#include "platform/core/engine_system.h"
#include "platform/window/screen.h"

namespace kv {
namespace ui {
class UiSystem;
}

class HeadlessPlatform final : public EngineSystem, public Screen {
  public:
    explicit HeadlessPlatform(Resolution display = {1920, 1080});
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // The interface whose pointer area follows the resolution set on this screen.
    void setUiSystem(ui::UiSystem* ui);

    // EngineSystem
    void render() override;

    // Screen
    Resolution size() const override { return size_; }
    Resolution displayResolution() const override { return display_; }
    bool fullScreen() const override { return fullScreen_; }
    void setResolution(int width, int height, bool fullScreen) override;
    void setNeverSleep(bool neverSleep) override { neverSleep_ = neverSleep; }
    bool neverSleep() const override { return neverSleep_; }
    bool canCapture() const override { return false; }
    std::optional<Image> capture(const PixelRect& rect) const override;

  private:
    ui::UiSystem* ui_ = nullptr;
    Resolution display_;
    Resolution size_{1280, 720};
    bool fullScreen_ = false;
    bool neverSleep_ = true;
};

}  // namespace kv
