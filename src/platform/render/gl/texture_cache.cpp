/*
 * Maps picture paths to GL textures, loading each on first request and keeping it until the assets
 * root changes or the cache is destroyed. get() answers from the map or runs load(), which reads,
 * decodes and uploads the file; failures are stored like successes. Two built-in textures, white
 * and a checkerboard, outlive root changes, and several map entries may stand for the same
 * checkerboard.
 */
#include "platform/render/gl/texture_cache.h"

#include <vector>

#include "platform/core/input_file.h"
#include "platform/core/log.h"
#include "platform/render/gl/mip_chain.h"
#include "platform/window/picture.h"

namespace kv::gl {
namespace {

// Textures are pictures of the game's own; a file past this is not one of them.
constexpr std::size_t maxTextureBytes = 32u << 20;

// Pictures are smooth and mipmapped; the tiny built-in ones stay crisp (their mip levels are made
// too, so that a sampler asking for mipmaps still finds the texture complete).
Texture upload(int width, int height, const unsigned char* rgba, bool smooth) {
    Texture t{0, width, height, false};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    // Level 0 is uploaded above, so the chain's first entry goes to level 1.
    GLint level = 0;
    for (const MipLevel& m : mipChain(width, height, rgba))
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, m.width, m.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, m.rgba.data());
    return t;
}

}  // namespace

TextureCache::TextureCache() {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = upload(1, 1, white, false);
    std::vector<unsigned char> checker(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            unsigned char* p = &checker[size_t(y * 8 + x) * 4];
            // Tiles are four texels wide: (1, 1) sums to 0 and is magenta, (5, 1) sums to 1 and is
            // dark.
            const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = magenta ? 255 : 30;
            p[1] = magenta ? 0 : 30;
            p[2] = magenta ? 255 : 30;
            p[3] = 255;
        }
    missing_ = upload(8, 8, checker.data(), false);
}

TextureCache::~TextureCache() {
    // Failed paths hold copies of missing_ with the same id, which must be deleted just once,
    // below.
    for (auto& [path, texture] : textures_)
        if (texture.id != missing_.id) glDeleteTextures(1, &texture.id);
    glDeleteTextures(1, &white_.id);
    glDeleteTextures(1, &missing_.id);
}

void TextureCache::setAssetsRoot(std::string assetsRoot) {
    if (assetsRoot == assetsRoot_) return;
    for (auto& [path, texture] : textures_)
        if (texture.id != missing_.id) glDeleteTextures(1, &texture.id);
    // References handed out by get() for loaded paths end here; until then they stay valid,
    // because map nodes do not move on insertion.
    textures_.clear();
    assetsRoot_ = std::move(assetsRoot);
}

const Texture& TextureCache::get(const std::string& path) {
    if (path.empty()) return white_;
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    return textures_.emplace(path, load(path)).first->second;
}

Texture TextureCache::load(const std::string& path) {
    const std::string file = assetsRoot_ + "/" + path;
    const InputFile input = readInputFile(file, maxTextureBytes);
    if (input.problem != InputFile::Problem::none) {
        log(LogLevel::error, "texture {}: cannot be read ({}); drawn as a checkerboard", file,
            input.problem == InputFile::Problem::tooLarge
                ? tooLargeText(maxTextureBytes, "textures")
                : "cannot open the file");
        // The map entry becomes a copy of this, so later calls for the path neither read the file
        // nor log again.
        return missing_;
    }
    const DecodedPng png =
        decodePng(reinterpret_cast<const uint8_t*>(input.bytes.data()), input.bytes.size(), 4);
    if (!png.problem.empty()) {
        log(LogLevel::error, "texture {}: cannot be read ({}); drawn as a checkerboard", file,
            png.problem);
        return missing_;
    }
    Texture t = upload(png.width, png.height, png.pixels.data(), true);
    // Every fourth byte from index 3 is an alpha value; the scan stops at the first one below 255.
    for (size_t i = 3; i < png.pixels.size() && !t.hasAlpha; i += 4)
        t.hasAlpha = png.pixels[i] < 255;
    return t;
}

}  // namespace kv::gl
