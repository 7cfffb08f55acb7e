#include "platform/window/sdl/gl_renderer_name.h"

#include <epoxy/gl.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#endif

namespace kv {

#ifdef __EMSCRIPTEN__

namespace {

// The unmasked name, or null when the browser keeps it to itself; malloc'd, for free().
EM_JS(char*, unmaskedRenderer, (), {
    const info = GLctx.getExtension("WEBGL_debug_renderer_info");
    if (!info) return 0;
    const name = GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL);
    return name ? stringToNewUTF8(String(name)) : 0;
});

}  // namespace

std::string glRendererName() {
    if (char* unmasked = unmaskedRenderer()) {
        std::string name = unmasked;
        std::free(unmasked);
        return name;
    }
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

#else

std::string glRendererName() {
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

#endif

}  // namespace kv
