// Glyphs of one font at one pixel size, rasterised with FreeType on first use into a
// shared single-channel texture (rows of glyphs packed on shelves).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// FreeType's handles, kept out of this header so its users need no FreeType include path.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace kv::gl {

struct Glyph {
    float left = 0, top = 0, right = 0, bottom = 0;  // box around the pen position, pixels, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;            // in the atlas texture
    float advance = 0;
    unsigned index = 0;  // the font's glyph index (for kerning)
};

class FontAtlas {
  public:
    // Throws std::runtime_error saying what is wrong when the bytes are not a font FreeType
    // can read.
    FontAtlas(std::shared_ptr<const std::vector<unsigned char>> fontFile, int pixelHeight);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The glyph of a code point; one the font lacks shows as the font's missing-glyph box,
    // one the font cannot draw (a damaged outline) as nothing.
    const Glyph& glyph(uint32_t codepoint);
    float kerning(const Glyph& before, const Glyph& after) const;
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }
    // The texture with every glyph asked for so far.
    GLuint texture();

  private:
    struct FreeTypeDone {
        void operator()(FT_LibraryRec_* library) const;
        void operator()(FT_FaceRec_* face) const;
    };

    void place(Glyph& g, int w, int h);
    void grow();

    std::shared_ptr<const std::vector<unsigned char>> file_;  // FreeType reads it in place
    std::unique_ptr<FT_LibraryRec_, FreeTypeDone> library_;
    std::unique_ptr<FT_FaceRec_, FreeTypeDone> face_;  // declared after library_: goes first
    float ascent_ = 0;
    float lineHeight_ = 0;
    std::map<uint32_t, Glyph> glyphs_;
    int width_ = 512, height_ = 256;
    std::vector<unsigned char> pixels_;  // width_ x height_
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    GLuint texture_ = 0;
    bool dirty_ = true;
};

// Every font file read once, every (file, size) atlas made once.
class FontLibrary {
  public:
    // The atlas of a font under assets/ (empty: the default font) at a pixel size;
    // null when the file cannot be read (logged once).
    FontAtlas* atlas(const std::string& path, int pixelHeight);
    // Another assets folder (another engine): every loaded font is dropped.
    void setAssetsRoot(std::string assetsRoot);

    static constexpr const char* defaultFont = "fonts/DejaVuSans.ttf";

  private:
    std::string assetsRoot_;
    std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> files_;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>> atlases_;
};

// The next code point of UTF-8 text, advancing `at`; malformed bytes give U+FFFD.
uint32_t nextCodepoint(std::string_view text, size_t& at);

}  // namespace kv::gl
