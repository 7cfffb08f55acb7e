/*
 * Renders a font's glyphs on demand into one growing picture and hands it out as a GL texture,
 * with the measures needed to lay out text. FontLibrary::atlas shares a font file's bytes between
 * pixel heights and keeps one FontAtlas per file and height. A glyph is rendered and packed at its
 * first request, which marks the picture dirty, and texture() uploads a dirty picture. Packing can
 * grow the picture, which drops the texture and changes v coordinates, so fetch the glyphs of a
 * text before its texture.
 */
#include "platform/render/gl/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ERRORS_H

#include "platform/core/input_file.h"
#include "platform/core/log.h"
#include "platform/render/gl/coverage_texture.h"

namespace kv::gl {

namespace {
constexpr int glyphPadding = 1;  // empty texels around each glyph so filtering never bleeds
constexpr size_t maxFontBytes = 32 * 1024 * 1024;  // the shipped fonts are under 1 MB
}  // namespace

// Decodes one UTF-8 sequence and moves `at` past it; `at` must be inside the text. The bytes E2 82
// AC give 0x02, then 0x82, then 0x20AC. At least one byte is consumed even on bad input, so a loop
// over the text ends.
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
        // A sequence cut short leaves the offending byte unread, so the next call decodes it as a
        // fresh start.
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return replacement;
        cp = (cp << 6) | (byte(at++) & 0x3F);
    }
    const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values past the Unicode range and surrogates. C0 80 decodes to 0,
    // below the 0x80 that two bytes must reach.
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return replacement;
    return cp;
}

namespace {

// FreeType's own words for its error codes (its library is built without the table of them).
std::string freeTypeProblem(FT_Error error) {
#undef FTERRORS_H_
// With these macros set, including FreeType's error header again expands its list into the
// initialiser of `problems`. The closing entry has a null text, which the loop skips.
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST \
    { 0, nullptr }        \
    }                     \
    ;
    static const struct {
        int code;
        const char* text;
    } problems[] =
#include FT_ERRORS_H
        for (const auto& p : problems) if (p.text && p.code == error) return p.text;
    return "FreeType error " + std::to_string(error);
}

}  // namespace

void FontAtlas::FreeTypeDone::operator()(FT_LibraryRec_* library) const {
    FT_Done_FreeType(library);
}

// A face must be released while its library still exists, because FT_Done_FreeType also destroys
// the faces made from it.
void FontAtlas::FreeTypeDone::operator()(FT_FaceRec_* face) const {
    FT_Done_Face(face);
}

// Throws std::runtime_error when the font cannot be used, which FontLibrary::atlas turns into a
// null atlas. `file_` keeps the bytes alive because FreeType reads from this memory for as long as
// the face exists.
FontAtlas::FontAtlas(std::shared_ptr<const std::vector<unsigned char>> fontFile, int pixelHeight)
    : file_(std::move(fontFile)), pixels_(size_t(width_) * height_, 0) {
    FT_Library library = nullptr;
    if (const FT_Error error = FT_Init_FreeType(&library))
        throw std::runtime_error("FreeType does not start: " + freeTypeProblem(error));
    // Owned at once, so that a throw further down still releases it.
    library_.reset(library);
    FT_Face face = nullptr;
    if (const FT_Error error =
            FT_New_Memory_Face(library, file_->data(), FT_Long(file_->size()), 0, &face))
        throw std::runtime_error("not a font (" + std::to_string(file_->size()) +
                                 " bytes): " + freeTypeProblem(error));
    face_.reset(face);
    if (!FT_IS_SCALABLE(face) || face->ascender - face->descender <= 0)
        throw std::runtime_error("not a font of outlines with a line height");
    // The pixel height spans the ascent to the descent, as the labels were laid out for.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    // FreeType takes the size in 64ths of a pixel: 32 pixels become 2048.
    request.height = FT_Long(pixelHeight) * 64;
    if (const FT_Error error = FT_Request_Size(face, &request))
        throw std::runtime_error("cannot be drawn at " + std::to_string(pixelHeight) +
                                 " pixels: " + freeTypeProblem(error));
    // Converts font units to pixels; the descender is normally negative. An ascender of 1900 and a
    // descender of -500 at 24 pixels give a scale of 0.01 and an ascent of 19.
    const float scale = float(pixelHeight) / float(face->ascender - face->descender);
    ascent_ = float(face->ascender) * scale;
    lineHeight_ = float(std::max<int>(face->height, face->ascender - face->descender)) * scale;
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Returns the cached glyph or renders it now. A glyph that fails to load is cached as well, so it
// is not tried again.
const Glyph& FontAtlas::glyph(uint32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    Glyph g;
    g.index = FT_Get_Char_Index(face_.get(), codepoint);
    // Unhinted and without the font's own bitmaps: the shapes scale evenly with the label.
    const FT_Error error = FT_Load_Glyph(face_.get(), g.index,
                                         FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    const FT_GlyphSlot slot = face_->glyph;
    if (!error && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // The advance is a 16.16 fixed-point number: 655360 is 10 pixels.
        g.advance = float(slot->linearHoriAdvance) / 65536.0f;
        // A glyph with no pixels, such as a space, keeps its advance but takes no room in the
        // atlas.
        const int w = int(slot->bitmap.width), h = int(slot->bitmap.rows);
        // A glyph wider or taller than the atlas comes only from a damaged outline.
        if (w > 0 && h > 0 && w + 2 * glyphPadding <= width_ && h + 2 * glyphPadding <= width_) {
            g.left = float(slot->bitmap_left);
            // FreeType measures the top upwards from the baseline, while here y grows downwards: a
            // `bitmap_top` of 12 with 15 rows gives top -12 and bottom 3.
            g.top = float(-slot->bitmap_top);
            g.right = g.left + float(w);
            g.bottom = g.top + float(h);
            // Must run before the glyph enters `glyphs_`: grow() halves the v coordinates of the
            // glyphs in there, while this one gets its own from the height after growing.
            place(g, w, h);
        }
    }
    return glyphs_.emplace(codepoint, g).first->second;
}

// Copies the glyph just rendered into the atlas at the next free place on a shelf.
void FontAtlas::place(Glyph& g, int w, int h) {
    if (shelfX_ + w + glyphPadding > width_) {  // next shelf
        shelfX_ = glyphPadding;
        shelfY_ += shelfHeight_ + glyphPadding;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + glyphPadding > height_) grow();
    const FT_Bitmap& bitmap = face_->glyph->bitmap;
    for (int row = 0; row < h; ++row) {
        // With a negative pitch the bottom row comes first in memory. For 10 rows and a pitch of
        // -12, row 0 starts at byte 108 and row 9 at byte 0.
        const unsigned char* from =
            bitmap.buffer + (bitmap.pitch >= 0 ? row : row - h + 1) * bitmap.pitch;
        std::copy(from, from + w, &pixels_[size_t(shelfY_ + row) * width_ + size_t(shelfX_)]);
    }
    g.u0 = float(shelfX_) / float(width_);
    g.v0 = float(shelfY_) / float(height_);
    g.u1 = float(shelfX_ + w) / float(width_);
    g.v1 = float(shelfY_ + h) / float(height_);
    shelfX_ += w + glyphPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    dirty_ = true;
}

void FontAtlas::grow() {
    // Twice as tall: existing glyphs keep their texel positions, so only their v coordinates halve.
    height_ *= 2;
    // The width stays the same, so the added rows simply follow the existing ones.
    pixels_.resize(size_t(width_) * height_, 0);
    for (auto& [codepoint, g] : glyphs_) {
        g.v0 *= 0.5f;
        g.v1 *= 0.5f;
    }
    // The next texture() call makes a new one at the new size. Texture names and v coordinates
    // taken earlier no longer apply.
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
    dirty_ = true;
}

float FontAtlas::kerning(const Glyph& before, const Glyph& after) const {
    if (!FT_HAS_KERNING(face_.get())) return 0;
    FT_Vector kern{};
    if (FT_Get_Kerning(face_.get(), before.index, after.index, FT_KERNING_UNFITTED, &kern))
        return 0;
    // Kerning comes in 64ths of a pixel: -96 moves the next glyph 1.5 pixels closer.
    return float(kern.x) / 64.0f;
}

// Creates the texture on first use and uploads the whole picture when it has changed. It is bound
// here only in those cases, so a caller must bind the returned name itself.
GLuint FontAtlas::texture() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        readCoverageAsAlpha();
        dirty_ = true;
    }
    if (dirty_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        uploadCoverage(width_, height_, pixels_);
        dirty_ = false;
    }
    return texture_;
}

void FontLibrary::setAssetsRoot(std::string assetsRoot) {
    if (assetsRoot == assetsRoot_) return;
    // The cache keys hold paths relative to the root, so entries from the old root would be
    // mistaken for the new one's. Pointers returned by atlas() dangle after this.
    atlases_.clear();
    files_.clear();
    assetsRoot_ = std::move(assetsRoot);
}

// Returns null for a font that cannot be used. That null is cached too, so the problem is logged
// once per file and height rather than at each request.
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
        // Stored even when empty: an empty vector marks an unreadable file, so other pixel heights
        // neither read it nor log it again.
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
