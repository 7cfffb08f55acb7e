// Lays UTF-8 text out in lines of glyphs: explicit line breaks, and words wrapped
// to a width.
#pragma once

#include <string_view>
#include <vector>

#include "platform/render/gl/font_atlas.h"

namespace kv::gl {

struct PlacedGlyph {
    const Glyph* glyph;
    float x;  // pen position from the line's left edge, pixels
    uint32_t codepoint;
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
};

// Lines no wider than `maxWidth` where spaces allow (a single longer word stays whole).
std::vector<TextLine> layOutText(FontAtlas& font, std::string_view text, float maxWidth);

}  // namespace kv::gl
