// The screen: window and display sizes, full-screen state, the never-sleep
// setting, and capture of the last drawn frame as an RGB picture.
//
// Behaviours reach it through kv::screen(); the app installs the windowed
// platform's screen or the headless one with setScreen().
#pragma once

#include <optional>

#include "platform/core/current.h"  // screen(), setScreen()
#include "platform/window/picture.h"

namespace kv {

struct Resolution {
    int width = 0;
    int height = 0;
    bool operator==(const Resolution&) const = default;
};

// A rectangle in window pixels with its origin at the lower-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Screen {
  public:
    virtual ~Screen() = default;

    // The drawable size of the window in pixels.
    virtual Resolution size() const = 0;
    // The desktop resolution of the display the window is on.
    virtual Resolution displayResolution() const = 0;
    virtual bool fullScreen() const = 0;
    // Windowed: resizes the window. Full screen: covers the display at that size.
    virtual void setResolution(int width, int height, bool fullScreen) = 0;
    // Keeps the display awake (true while the game runs).
    virtual void setNeverSleep(bool neverSleep) = 0;
    virtual bool neverSleep() const = 0;

    // Whether frames are drawn at all; false in headless runs.
    virtual bool canCapture() const = 0;
    // Copies a rectangle of the last drawn frame, clipped to the frame. Empty when
    // nothing can be captured (headless, or no frame drawn yet); the reason is logged.
    virtual std::optional<Image> capture(const PixelRect& rect) const = 0;
    std::optional<Image> captureAll() const { return capture({0, 0, size().width, size().height}); }
};

}  // namespace kv
