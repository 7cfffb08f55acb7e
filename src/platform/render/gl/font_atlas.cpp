#include "platform/render/gl/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/input_file.h"
#include "platform/core/log.h"
#include "platform/render/gl/font_file.h"

namespace kv::gl {

namespace {
constexpr int glyphPadding = 1;  // empty texels around each glyph so filtering never bleeds
constexpr size_t maxFontBytes = 32 * 1024 * 1024;  // the shipped fonts are under 1 MB
}  // namespace

uint32_t nextCodepoint(std::string_view text, size_t& at) {
    constexpr uint32_t replacement = 0xFFFD;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    int extra = 0;
    uint32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return replacement;
    }
    for (int i = 0; i < extra; ++i) {
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return replacement;
        cp = (cp << 6) | (byte(at++) & 0x3F);
    }
    const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return replacement;
    return cp;
}

FontAtlas::FontAtlas(std::shared_ptr<const std::vector<unsigned char>> fontFile, int pixelHeight)
    : file_(std::move(fontFile)), pixels_(size_t(width_) * height_, 0) {
    if (const auto problem = fontFileProblem(*file_)) throw std::runtime_error(*problem);
    const int offset = stbtt_GetFontOffsetForIndex(file_->data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font_, file_->data(), offset))
        throw std::runtime_error("not a TrueType font");
    scale_ = stbtt_ScaleForPixelHeight(&font_, float(pixelHeight));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font_, &ascent, &descent, &gap);
    ascent_ = float(ascent) * scale_;
    lineHeight_ = float(ascent - descent + gap) * scale_;
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

const Glyph& FontAtlas::glyph(uint32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    Glyph g;
    g.index = stbtt_FindGlyphIndex(&font_, int(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font_, g.index, &advance, &bearing);
    g.advance = float(advance) * scale_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&font_, g.index, scale_, scale_, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        if (shelfX_ + w + glyphPadding > width_) {  // next shelf
            shelfX_ = glyphPadding;
            shelfY_ += shelfHeight_ + glyphPadding;
            shelfHeight_ = 0;
        }
        while (shelfY_ + h + glyphPadding > height_) grow();
        stbtt_MakeGlyphBitmap(&font_, &pixels_[size_t(shelfY_) * width_ + shelfX_], w, h, width_,
                              scale_, scale_, g.index);
        g.left = float(x0);
        g.top = float(y0);
        g.right = float(x1);
        g.bottom = float(y1);
        g.u0 = float(shelfX_) / float(width_);
        g.v0 = float(shelfY_) / float(height_);
        g.u1 = float(shelfX_ + w) / float(width_);
        g.v1 = float(shelfY_ + h) / float(height_);
        shelfX_ += w + glyphPadding;
        shelfHeight_ = std::max(shelfHeight_, h);
        dirty_ = true;
    }
    return glyphs_.emplace(codepoint, g).first->second;
}

void FontAtlas::grow() {
    // Twice as tall: existing glyphs keep their texel positions, so only their v coordinates halve.
    height_ *= 2;
    pixels_.resize(size_t(width_) * height_, 0);
    for (auto& [codepoint, g] : glyphs_) {
        g.v0 *= 0.5f;
        g.v1 *= 0.5f;
    }
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
    dirty_ = true;
}

float FontAtlas::kerning(const Glyph& before, const Glyph& after) const {
    return float(stbtt_GetGlyphKernAdvance(&font_, before.index, after.index)) * scale_;
}

GLuint FontAtlas::texture() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Read as white with the coverage as alpha, like any picture.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
        dirty_ = true;
    }
    if (dirty_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE,
                     pixels_.data());
        dirty_ = false;
    }
    return texture_;
}

void FontLibrary::setAssetsRoot(std::string assetsRoot) {
    if (assetsRoot == assetsRoot_) return;
    atlases_.clear();
    files_.clear();
    assetsRoot_ = std::move(assetsRoot);
}

FontAtlas* FontLibrary::atlas(const std::string& path, int pixelHeight) {
    const std::string file = path.empty() ? defaultFont : path;
    const auto key = std::make_pair(file, pixelHeight);
    if (auto it = atlases_.find(key); it != atlases_.end()) return it->second.get();
    auto& data = files_[file];
    if (!data) {
        const InputFile input = readInputFile(assetsRoot_ + "/" + file, maxFontBytes);
        if (input.problem == InputFile::Problem::cannotOpen || input.bytes.empty())
            log(LogLevel::error, "font {}/{}: cannot be read; its labels are not drawn",
                assetsRoot_, file);
        if (input.problem == InputFile::Problem::tooLarge)
            log(LogLevel::error, "font {}/{}: {}; its labels are not drawn", assetsRoot_, file,
                tooLargeText(maxFontBytes, "a font"));
        data = std::make_shared<std::vector<unsigned char>>(input.bytes.begin(), input.bytes.end());
    }
    std::unique_ptr<FontAtlas> atlas;
    if (!data->empty()) {
        try {
            atlas = std::make_unique<FontAtlas>(data, pixelHeight);
        } catch (const std::runtime_error& e) {
            log(LogLevel::error, "font {}/{}: {}; its labels are not drawn", assetsRoot_, file,
                e.what());
        }
    }
    return atlases_.emplace(key, std::move(atlas)).first->second.get();
}

}  // namespace kv::gl
