// The GL's own name for what draws the frames: GL_RENDERER on the desktop ("llvmpipe (LLVM 15.0.6,
// 256 bits)"). A browser's WebGL hides it behind a generic name, so there it is the unmasked name
// of WEBGL_debug_renderer_info where the browser gives it ("... SwiftShader ..."), from which the
// render quality is chosen.
#pragma once

#include <string>

namespace kv {

// Needs the current GL context.
std::string glRendererName();

}  // namespace kv
