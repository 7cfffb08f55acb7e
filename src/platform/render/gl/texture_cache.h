// Pictures under assets/ as GL textures, loaded once per path (PNG through
// libpng, with mipmaps). A picture that cannot be read is logged once and
// drawn as a magenta checkerboard so the fault shows.
#pragma once

#include <epoxy/gl.h>

#include <map>
#include <string>

namespace kv::gl {

struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;  // some pixel is not fully opaque
};

class TextureCache {
  public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a path relative to assets/; an empty path gives plain white.
    const Texture& get(const std::string& path);
    const Texture& white() const { return white_; }
    // Another assets folder (another engine): every loaded picture is dropped.
    void setAssetsRoot(std::string assetsRoot);

  private:
    Texture load(const std::string& path);

    std::string assetsRoot_;
    Texture white_;
    Texture missing_;
    std::map<std::string, Texture, std::less<>> textures_;
};

}  // namespace kv::gl
