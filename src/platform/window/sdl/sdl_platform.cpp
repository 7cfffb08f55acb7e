/*
 * Opens the SDL window and its GL context, then runs each frame in two halves. frameStart shows
 * the frame left in the back buffer and passes SDL's events on; render draws the next one, fences
 * it and sleeps until its slot. frameDrawn_ links the halves: it is true from the end of drawing
 * until the swap, which is also when capture can read the buffer. Sizes come in two units,
 * drawable pixels for rendering and window points for the pointer, and the UI system is given
 * points.
 */
#include "platform/window/sdl/sdl_platform.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "platform/core/game_time.h"
#include "platform/core/log.h"
#include "platform/core/startup_timeline.h"
#include "platform/input/controls.h"
#include "platform/input/input.h"
#include "platform/render/gl/frame_capture.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/render_scene.h"
#include "platform/ui/ui_system.h"
#include "platform/window/sdl/frame_heap.h"
#include "platform/window/sdl/frame_pacing.h"
#include "platform/window/sdl/gl_renderer_name.h"
#include "platform/window/sdl/rasteriser_threads.h"
#include "platform/window/sdl/sdl_events.h"

namespace kv {

namespace {

std::string sdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// The window's pixels as it opens: the display's own when full screen.
Resolution firstFrameSize(const WindowSettings& settings) {
    SDL_DisplayMode mode{};
    // Falls back to the configured size when the desktop mode of display 0 cannot be read.
    if (settings.fullScreen && SDL_GetDesktopDisplayMode(0, &mode) == 0) return {mode.w, mode.h};
    return {settings.width, settings.height};
}

}  // namespace

SdlPlatform::SdlPlatform(const WindowSettings& settings) : settings_(settings) {
    keepHeapBetweenFrames();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw PlatformError(sdlError("SDL video cannot start"));
    // The driver reads its thread count as the window loads it, so it is sized now.
    const Resolution frame = firstFrameSize(settings);
    chooseSoftwareRasteriserThreads(frame.width, frame.height);
    markStartup("SDL video and gamepads");
    // SDL reads these attributes while creating the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // With high DPI allowed, the drawable can be larger than the window: at a scale of 2, a 1280 x
    // 720 window has size() 2560 x 1440 while windowPoints() stays 1280 x 720.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    // A constructor that throws never reaches the destructor, so each failure branch from here on
    // releases by hand what was made before it.
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The size comes from the config's window.width and window.height.
        const std::string what = "a window of " + std::to_string(settings.width) + "x" +
                                 std::to_string(settings.height) +
                                 " (window.width x window.height) cannot be opened";
        throw PlatformError(sdlError(what.c_str()));
    }
    markStartup("window open");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The text is taken before the clean-up, since further SDL calls may replace the stored
        // error.
        const std::string message = sdlError("no OpenGL ES 3.0 context");
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw PlatformError(message);
    }
    markStartup("GL context");
    // The frame cap paces the loop; vsync would only add to it where it exists.
    SDL_GL_SetSwapInterval(0);
    // The renderer needs a current context, which SDL_GL_CreateContext has just provided.
    try {
        renderer_ = std::make_unique<gl::Renderer>();
    } catch (const std::exception& e) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw PlatformError(std::string("the renderer cannot start: ") + e.what());
    }
    markStartup("renderer made");
    setNeverSleep(true);
    glRenderer_ = glRendererName();
    log(LogLevel::info, "window {}x{}{} on {} with {}", size().width, size().height,
        settings.fullScreen ? " full screen" : "", SDL_GetCurrentVideoDriver(), glRenderer_);
    // Installed last, so a constructor that throws never leaves screen() pointing at a destroyed
    // platform.
    setScreen(this);
}

// Another screen may have been installed since, so only this one is withdrawn. Fences and renderer
// go while the GL context still exists, then the context, then its window.
SdlPlatform::~SdlPlatform() {
    if (hasScreen() && &screen() == this) setScreen(nullptr);
    for (__GLsync* done : framesDone_)
        if (done) glDeleteSync(done);
    renderer_.reset();
    SDL_EnableScreenSaver();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The pointer is borrowed and used again by frameStart and setResolution: the UI system must
// outlive that use or be detached by passing null.
void SdlPlatform::setUiSystem(ui::UiSystem* ui) {
    ui_ = ui;
    if (ui_) ui_->setWindowSize(windowPoints());
}

const gl::FrameCounts& SdlPlatform::lastFrameCounts() const {
    return renderer_->counts();
}

Resolution SdlPlatform::lastWorldSize() const {
    return renderer_->worldSize();
}

float SdlPlatform::takeFrameSeconds() {
    const auto now = std::chrono::steady_clock::now();
    const float seconds = std::chrono::duration<float>(now - lastFrameTaken_).count();
    lastFrameTaken_ = now;
    return seconds;
}

void SdlPlatform::showErrorDialog(const std::string& title, const std::string& message) const {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), window_);
}

void SdlPlatform::showErrorDialogWithoutWindow(const std::string& title,
                                               const std::string& message) {
    // Without a window SDL looks for a display of its own, which a run asked to stay offscreen
    // (the tests among them) must never open.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy"))
        return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

Vec2 SdlPlatform::windowPoints() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

void SdlPlatform::frameStart() {
    // The swap waits until now so that the drawn frame stays readable after render. Afterwards the
    // back buffer's content is no longer defined, so the flag is cleared; if render did not run,
    // nothing is swapped.
    if (frameDrawn_) {
        SDL_GL_SwapWindow(window_);
        if (!frameShown_) markStartup("first frame on the screen");
        frameShown_ = true;
    }
    frameDrawn_ = false;
    const Vec2 points = windowPoints();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Quitting only raises a flag for the caller's loop to read; the remaining events are
        // still handled.
        if (event.type == SDL_QUIT) quitRequested_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            ui_)
            ui_->setWindowSize(windowPoints());
        // Gamepads see every event first, and only those they decline are translated as mouse,
        // finger or key input.
        if (!gamepads_.handle(event, controls(), input()))
            translateSdlEvent(event, input(), controls(), points);
    }
}

void SdlPlatform::render() {
    RenderScene::current().stepParticles(time().delta);
    // Two frames in flight at most: the one before last is drawn by now, so frames
    // overlap but never queue up (bounded latency and memory with a software rasteriser).
    __GLsync*& oldest = framesDone_[frameSlot_];
    // Both slots start null, so the first two frames do not wait. The slot index runs 0, 1, 0, so
    // the third frame waits for the first one's fence. The reference then stores the new fence in
    // the same slot.
    if (oldest) {
        waitForGl(oldest);
        glDeleteSync(oldest);
    }
    renderer_->drawFrame(world(), size(), windowPoints());
    if (!frameShown_) markStartup("first frame drawn (handed to GL)");
    // Hands the frame to the GL now, so it is drawn while the next frame's logic runs.
    oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    frameSlot_ = (frameSlot_ + 1) % framesDone_.size();
    glFlush();
    frameDrawn_ = true;
    // Sleeping comes after the flush, so the GL can work on the frame while this thread rests.
    waitForFrameSlot();
}

void SdlPlatform::waitForFrameSlot() {
    const int target = time().targetFrameRate;
    const auto now = std::chrono::steady_clock::now();
    if (!settings_.capFrameRate || target <= 0) {
        // Keeps the slot current while there is no cap, so a cap switched on later counts from the
        // latest frame.
        nextFrame_ = now;
        return;
    }
    // At a target of 50 the period is 20 ms. With the last slot at 100 ms, a frame done at 112
    // sleeps until 120. One done at 125 is over a period late: its slot becomes 125, it does not
    // sleep, and the next slot is 145, so lost time is not made up by a burst of short frames.
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / target));
    // Slots follow each other at the period; a frame that ran late starts the count afresh.
    nextFrame_ = (now - nextFrame_ > period) ? now : nextFrame_ + period;
    sleepUntilFrameSlot(nextFrame_);
}

Resolution SdlPlatform::size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

Resolution SdlPlatform::displayResolution() const {
    SDL_DisplayMode mode;
    // SDL returns a negative index on failure, which becomes display 0.
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return size();
    return {mode.w, mode.h};
}

bool SdlPlatform::fullScreen() const {
    // Either kind of full screen counts, the desktop-sized one and the one with a switched display
    // mode.
    return (SDL_GetWindowFlags(window_) &
            (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlPlatform::setResolution(int width, int height, bool full) {
    if (width <= 0 || height <= 0) {
        log(LogLevel::warn, "screen resolution {}x{} ignored: the size must be positive", width,
            height);
        return;
    }
    if (!full) {
        // Full screen is left first, so that the size and position apply to the ordinary window.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else if (Resolution{width, height} == displayResolution()) {
        // At the desktop's own size the display mode need not change.
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Another size than the desktop's: switch the display to the closest mode.
        SDL_DisplayMode wanted{}, closest{};
        wanted.w = width;
        wanted.h = height;
        const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        // SDL returns null when no mode is large enough; the window then goes full screen with the
        // mode it already had.
        if (SDL_GetClosestDisplayMode(display, &wanted, &closest))
            SDL_SetWindowDisplayMode(window_, &closest);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
    }
    // The resize event is not read until the next frameStart, so the UI system is told here as
    // well.
    if (ui_) ui_->setWindowSize(windowPoints());
}

void SdlPlatform::setNeverSleep(bool never) {
    neverSleep_ = never;
    if (never)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

std::optional<Image> SdlPlatform::capture(const PixelRect& rect) const {
    if (!frameDrawn_) {
        log(LogLevel::warn,
            "screen capture: no frame is drawn at this moment (capture at the end of a frame)");
        return std::nullopt;
    }
    // The frame size is passed in drawable pixels, the same unit as rect, not in window points.
    return gl::readBackBuffer(size(), rect);
}

}  // namespace kv
