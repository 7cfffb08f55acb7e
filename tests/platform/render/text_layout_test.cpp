// UTF-8 decoding and laying text out in lines with the real DejaVu font.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/render/gl/text_layout.h"

namespace kv::test {
namespace {

struct Utf8Case {
    const char* bytes;
    std::vector<uint32_t> codepoints;
};

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, DecodesCodePointsAndReplacesMalformedBytes) {
    const std::string text = GetParam().bytes;
    std::vector<uint32_t> decoded;
    // nextCodepoint takes `at` by reference and moves it past the bytes it used. The loop has no
    // step of its own, so it ends only if each call consumes at least one byte, malformed input
    // included.
    for (size_t at = 0; at < text.size();) decoded.push_back(gl::nextCodepoint(text, at));
    EXPECT_EQ(decoded, GetParam().codepoints);
}

// A broken sequence gives one U+FFFD for all its bytes, and decoding resumes at the first byte
// that can't belong to it: E2 82 followed by x gives FFFD, then x. In a sound pair the payload
// bits are joined: C3 A9 gives 3 * 64 + 0x29 = 0xE9.
INSTANTIATE_TEST_SUITE_P(
    Text, Utf8,
    ::testing::Values(Utf8Case{"Ab1", {'A', 'b', '1'}},
                      Utf8Case{"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},  // été
                      Utf8Case{"\xE2\x82\xAC", {0x20AC}},                // euro sign
                      Utf8Case{"\xF0\x9F\x8F\x8D", {0x1F3CD}},           // a motorcycle
                      Utf8Case{"\xC3", {0xFFFD}},                        // cut short
                      Utf8Case{"\x80x", {0xFFFD, 'x'}},                  // a stray continuation
                      Utf8Case{"\xC0\xAF", {0xFFFD}},                    // an overlong slash
                      Utf8Case{"\xED\xA0\x80", {0xFFFD}},                // a surrogate half
                      Utf8Case{"\xE2\x82x", {0xFFFD, 'x'}}));            // broken off mid-way

std::shared_ptr<const std::vector<unsigned char>> dejaVu() {
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf",
                     std::ios::binary);
    return std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
}

TEST(TextLayout, LinesBreakAtNewlinesAndWordsWrapToTheWidth) {
    gl::FontAtlas font(dejaVu(), 20);
    const float wide = 10000;
    EXPECT_EQ(gl::layOutText(font, "one line", wide).size(), 1u);
    EXPECT_EQ(gl::layOutText(font, "two\nlines", wide).size(), 2u);
    // The text holds no newline, so more than two lines means it was wrapped at least twice.
    const auto wrapped = gl::layOutText(font, "lean back to lift the front wheel", 120);
    ASSERT_GT(wrapped.size(), 2u);
    for (const auto& line : wrapped) EXPECT_LE(line.width, 120) << "every line fits";
    // With no space to break at, the word overflows the width of 10 instead of being split or
    // dropped.
    const auto word = gl::layOutText(font, "unbreakable", 10);
    ASSERT_EQ(word.size(), 1u) << "a single long word stays whole";
    EXPECT_GT(word[0].width, 10);
}

TEST(TextLayout, TrailingSpacesTakeNoWidthAndGlyphsAdvance) {
    gl::FontAtlas font(dejaVu(), 20);
    const auto plain = gl::layOutText(font, "Go", 1000);
    const auto spaced = gl::layOutText(font, "Go   ", 1000);
    // Equal widths show that the three trailing spaces are left out of the measure.
    EXPECT_EQ(plain[0].width, spaced[0].width);
    ASSERT_EQ(plain[0].glyphs.size(), 2u);
    EXPECT_GT(plain[0].glyphs[1].x, plain[0].glyphs[0].x);
    EXPECT_GE(font.lineHeight(), 20.0f) << "ascent to descent fills the pixel height";
}

TEST(TextLayout, GlyphsTheFontLacksStillTakeRoom) {
    gl::FontAtlas font(dejaVu(), 20);
    const auto line =
        gl::layOutText(font, "\xF0\x9F\x8F\x8D", 1000);  // DejaVu Sans has no motorcycle
    ASSERT_EQ(line.size(), 1u);
    // The four UTF-8 bytes are one code point and so one glyph; its width above zero keeps later
    // text from landing on top of it.
    EXPECT_EQ(line[0].glyphs.size(), 1u);
    EXPECT_GT(line[0].width, 0) << "drawn as the font's missing-glyph box";
}

}  // namespace
}  // namespace kv::test
