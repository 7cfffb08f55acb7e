/*
 * Loads a one-byte-per-texel picture into the bound 2D texture so that sampling gives white with
 * the byte as alpha. The Emscripten build gets this by widening the pixels at upload, the other
 * build by texture parameters over a single red channel.
 */
#include "platform/render/gl/coverage_texture.h"

#include <epoxy/gl.h>

namespace kv::gl {

#ifdef __EMSCRIPTEN__

void readCoverageAsAlpha() {}

void uploadCoverage(int width, int height, const std::vector<unsigned char>& coverage) {
    std::vector<unsigned char> pixels(coverage.size() * 4, 255);
    // Only each fourth byte changes; the rest stay 255, which is white. The coverage at index 2
    // lands in byte 11.
    for (size_t i = 0; i < coverage.size(); ++i) pixels[i * 4 + 3] = coverage[i];
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
}

#else

void readCoverageAsAlpha() {
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
}

void uploadCoverage(int width, int height, const std::vector<unsigned char>& coverage) {
    // Rows are packed, so the default alignment of 4 would misread a width such as 5.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 coverage.data());
}

#endif

}  // namespace kv::gl
