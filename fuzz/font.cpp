// TrueType files through the font library, as a label asks for its atlas and glyphs. The
// glyphs are rasterised on the CPU; only texture() needs GL, and it is never called here.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_input.h"
#include "platform/render/gl/font_atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kv::fuzz::writeInput("fonts/font.ttf", data, size);
    // A fresh library each time: font files are kept by path for the run.
    kv::gl::FontLibrary fonts;
    fonts.setAssetsRoot(kv::fuzz::inputFolder().string());
    kv::gl::FontAtlas* atlas = fonts.atlas("fonts/font.ttf", 32);
    if (!atlas) return 0;
    // Letters, digits, an accented letter, a missing glyph and the replacement character.
    constexpr std::string_view text =
        "Level 12: Flip! \xc3\xa9\xe2\x82\xac\xf0\x9f\x8f\x8d\xef\xbf\xbd";
    const kv::gl::Glyph* before = nullptr;
    for (size_t at = 0; at < text.size();) {
        const kv::gl::Glyph& g = atlas->glyph(kv::gl::nextCodepoint(text, at));
        if (before) atlas->kerning(*before, g);
        before = &g;
    }
    return 0;
}
