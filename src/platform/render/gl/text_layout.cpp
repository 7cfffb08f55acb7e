#include "platform/render/gl/text_layout.h"

namespace kv::gl {

namespace {

void finishLine(std::vector<TextLine>& lines, TextLine& line) {
    // Trailing spaces take no room at the edge the text is aligned to.
    while (!line.glyphs.empty() && line.glyphs.back().codepoint == ' ') line.glyphs.pop_back();
    line.width = 0;
    if (!line.glyphs.empty()) {
        const PlacedGlyph& last = line.glyphs.back();
        line.width = last.x + last.glyph->advance;
    }
    lines.push_back(std::move(line));
    line = {};
}

}  // namespace

std::vector<TextLine> layOutText(FontAtlas& font, std::string_view text, float maxWidth) {
    std::vector<TextLine> lines;
    TextLine line;
    float pen = 0;
    const Glyph* previous = nullptr;
    size_t lastSpace = 0;  // index in line.glyphs just after the last space, 0 = none
    for (size_t at = 0; at < text.size();) {
        const uint32_t cp = nextCodepoint(text, at);
        if (cp == '\r') continue;
        if (cp == '\n') {
            finishLine(lines, line);
            pen = 0;
            previous = nullptr;
            lastSpace = 0;
            continue;
        }
        const Glyph& g = font.glyph(cp);
        if (previous) pen += font.kerning(*previous, g);
        line.glyphs.push_back({&g, pen, cp});
        pen += g.advance;
        previous = &g;
        if (cp == ' ') {
            lastSpace = line.glyphs.size();
        } else if (pen > maxWidth && lastSpace > 0) {
            // Move the word after the last space to a new line.
            std::vector<PlacedGlyph> word(line.glyphs.begin() + long(lastSpace), line.glyphs.end());
            line.glyphs.resize(lastSpace);
            finishLine(lines, line);
            const float shift = word.front().x;
            for (PlacedGlyph& p : word) p.x -= shift;
            line.glyphs = std::move(word);
            pen -= shift;
            lastSpace = 0;
        }
    }
    finishLine(lines, line);
    return lines;
}

}  // namespace kv::gl
