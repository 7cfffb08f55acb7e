// A one-channel coverage picture (a font's glyphs) as the bound 2D texture, read by the shaders
// as white with the coverage as alpha, like any picture. WebGL 2 has no texture swizzle, so there
// the picture goes up as white RGBA pixels; elsewhere it stays one byte a pixel.
#pragma once

#include <vector>

namespace kv::gl {

// The bound texture's parameters that make its coverage read as alpha (once, when it is made).
void readCoverageAsAlpha();
// Uploads `coverage` (width x height bytes, rows packed) into the bound texture.
void uploadCoverage(int width, int height, const std::vector<unsigned char>& coverage);

}  // namespace kv::gl
