// The windowed platform: an SDL2 window with an OpenGL ES 3.0 context and the
// renderer. As an engine system it shows the last drawn frame and pumps SDL's
// events at the start of each frame (quit requests, window resizes, and every
// event into kv::input(), keys and gamepads through kv::controls()), draws the frame in the render
// step, then sleeps out the rest of the frame at kv::time().targetFrameRate. A drawn frame stays in
// the window's back buffer until the next frame starts, so screen capture at the end of a frame (or
// between frames) reads exactly what was drawn. It is also the current kv::screen() while it lives.
//
//   kv::Engine engine(assets, physics);
//   kv::SdlPlatform platform({.fullScreen = options.fullscreen});
//   engine.addSystem(&platform);                 // before the UI system: events come first
//   kv::ui::UiSystem ui; engine.addSystem(&ui);  platform.setUiSystem(&ui);
//   while (!platform.quitRequested()) engine.runFrame(dt);
//
// With SDL_VIDEODRIVER=offscreen it renders through EGL with no display server.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/render/gl/frame_counts.h"
#include "platform/window/screen.h"
#include "platform/window/sdl/sdl_gamepads.h"

struct SDL_Window;
struct __GLsync;  // GL's fence object (GLsync), kept out of this header with the rest of GL

namespace kv {

namespace ui {
class UiSystem;
}
namespace gl {
class Renderer;
}

struct WindowSettings {
    std::string title = "Korvane";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;  // covers the display (at its own resolution)
    bool resizable = true;
    bool capFrameRate = true;  // sleep out each frame at kv::time().targetFrameRate (0: no cap)
};

// The window or its GL context could not be made; the message says which and why.
class PlatformError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SdlPlatform final : public EngineSystem, public Screen {
  public:
    explicit SdlPlatform(const WindowSettings& settings = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // The player closed the window (or the system asked the app to end).
    bool quitRequested() const { return quitRequested_; }
    // A drawn frame has been shown in the window.
    bool frameShown() const { return frameShown_; }
    void requestQuit() { quitRequested_ = true; }
    // The UI system is told the window size now and at every resize.
    void setUiSystem(ui::UiSystem* ui);
    // Real seconds since the last call (the first call: since the window opened):
    // the duration of the frame just run, frame cap included, for Engine::runFrame.
    float takeFrameSeconds();
    // A message box over the window (or on its own when the window is gone), for fatal errors.
    void showErrorDialog(const std::string& title, const std::string& message) const;
    // The same box for an error met before any window opened, or in a run that never made one.
    // An offscreen or dummy video driver has no screen to put it on: nothing is shown.
    static void showErrorDialogWithoutWindow(const std::string& title, const std::string& message);
    const gl::FrameCounts& lastFrameCounts() const;
    // The GL's own name for what draws the frames (GL_RENDERER): "llvmpipe (LLVM 15.0.6, 256
    // bits)".
    const std::string& glRenderer() const { return glRenderer_; }
    // The pixels the world was drawn at in the last frame (smaller than size() below High).
    Resolution lastWorldSize() const;

    // EngineSystem
    void frameStart() override;
    void render() override;

    // Screen
    Resolution size() const override;
    Resolution displayResolution() const override;
    bool fullScreen() const override;
    void setResolution(int width, int height, bool fullScreen) override;
    void setNeverSleep(bool neverSleep) override;
    bool neverSleep() const override { return neverSleep_; }
    bool canCapture() const override { return true; }
    std::optional<Image> capture(const PixelRect& rect) const override;

  private:
    Vec2 windowPoints() const;  // the window in pointer coordinates
    void waitForFrameSlot();

    WindowSettings settings_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<gl::Renderer> renderer_;
    std::string glRenderer_;
    SdlGamepads gamepads_;  // hot-plugged, pumped with the window's events
    ui::UiSystem* ui_ = nullptr;
    bool quitRequested_ = false;
    bool frameDrawn_ = false;  // a frame waits in the back buffer to be shown
    bool frameShown_ = false;
    std::array<__GLsync*, 2> framesDone_{};  // signalled when each of the last two frames is drawn
    size_t frameSlot_ = 0;
    bool neverSleep_ = true;
    std::chrono::steady_clock::time_point nextFrame_{};
    std::chrono::steady_clock::time_point lastFrameTaken_ = std::chrono::steady_clock::now();
};

}  // namespace kv
