// The GL entry points for the web build: WebGL 2 through emscripten's OpenGL ES 3.0 headers, in
// the place of the desktop's loader.
#pragma once

#include <GLES3/gl3.h>
