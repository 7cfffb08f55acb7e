// Reading the frame just drawn back from the window's framebuffer (before it is
// shown, while its pixels are still defined).
#pragma once

#include <optional>

#include "platform/window/screen.h"

namespace kv::gl {

// A rectangle (origin lower-left) of the window's back buffer of size `frame`, clipped to it.
Image readBackBuffer(Resolution frame, const PixelRect& rect);

}  // namespace kv::gl
