// Fonts through the atlas as a label uses them: the shipped fonts draw, and a damaged file is
// refused with what is wrong or draws what it can, never reading past its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "platform/render/gl/font_atlas.h"

namespace kv::test {
namespace {

std::vector<unsigned char> font(const std::string& name) {
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/assets/fonts/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t u16(const std::vector<unsigned char>& f, size_t at) {
    return uint32_t(f[at]) << 8 | f[at + 1];
}

void putU32(std::vector<unsigned char>& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// The table directory record of `tag` in the real font.
size_t recordOf(const std::vector<unsigned char>& f, const std::string& tag) {
    for (size_t i = 0; i < u16(f, 4); ++i)
        if (std::string(f.begin() + long(12 + i * 16), f.begin() + long(16 + i * 16)) == tag)
            return 12 + i * 16;
    ADD_FAILURE() << "no " << tag << " in the real font";
    return 12;
}

std::shared_ptr<const std::vector<unsigned char>> shared(std::vector<unsigned char> bytes) {
    return std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
}

// What a label asks of an atlas: letters, digits, an accented letter, a glyph the font lacks
// and the replacement character, with the kerning between each pair.
void drawAText(gl::FontAtlas& atlas) {
    constexpr std::string_view text = "Level 12: AV Flip! \xc3\xa9\xf0\x9f\x8f\x8d\xef\xbf\xbd";
    const gl::Glyph* before = nullptr;
    for (size_t at = 0; at < text.size();) {
        const gl::Glyph& g = atlas.glyph(gl::nextCodepoint(text, at));
        if (before) atlas.kerning(*before, g);
        before = &g;
    }
}

TEST(FontAtlas, TheShippedFontsDrawAtTheirLineHeight) {
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        gl::FontAtlas atlas(shared(font(name)), 32);
        // The pixel height spans the ascent and the descent; the line adds the font's gap.
        EXPECT_GT(atlas.ascent(), 20.0f) << name;
        EXPECT_LT(atlas.ascent(), 32.0f) << name;
        EXPECT_GE(atlas.lineHeight(), 32.0f) << name;
        EXPECT_LT(atlas.lineHeight(), 40.0f) << name;
        const gl::Glyph& h = atlas.glyph('H');
        EXPECT_GT(h.advance, 10.0f) << name;
        EXPECT_LT(h.top, -15.0f) << name;  // above the baseline, y down
        EXPECT_NEAR(h.bottom, 0.0f, 1.0f) << name;
        EXPECT_GT(h.u1, h.u0) << name;
        EXPECT_GT(h.v1, h.v0) << name;
        EXPECT_EQ(atlas.glyph(' ').right - atlas.glyph(' ').left, 0.0f) << name;
        drawAText(atlas);
    }
}

TEST(FontAtlas, DamagedFilesAreRefusedWithWhatIsWrongOrDrawWhatTheyCan) {
    struct Case {
        const char* name;
        std::vector<unsigned char> (*damage)(std::vector<unsigned char>);
        const char* refusal;  // null: the font may open, and its damaged glyphs draw as nothing
    };
    const Case cases[] = {
        {"five bytes",
         [](std::vector<unsigned char>) {
             return std::vector<unsigned char>{0, 1, 0, 0, 0};
         },
         "not a font (5 bytes)"},
        {"empty", [](std::vector<unsigned char>) { return std::vector<unsigned char>{}; },
         "not a font (0 bytes)"},
        {"header only",
         [](std::vector<unsigned char> f) {
             f.resize(12);
             return f;
         },
         "not a font (12 bytes)"},
        {"cut short",
         [](std::vector<unsigned char> f) {
             f.resize(4000);
             return f;
         },
         "not a font (4000 bytes)"},
        {"table far away",
         [](std::vector<unsigned char> f) {
             putU32(f, recordOf(f, "glyf") + 8, 0xFFFFFFF0u);
             return f;
         },
         nullptr},
        {"no head table",
         [](std::vector<unsigned char> f) {
             f[recordOf(f, "head")] = 'x';
             return f;
         },
         "not a font"},
        {"outlines of another kind",
         [](std::vector<unsigned char> f) {
             putU32(f, 0, 0x4F54544Fu);  // "OTTO"
             return f;
         },
         "font table missing"},
        {"short glyph locations",
         [](std::vector<unsigned char> f) {
             putU32(f, recordOf(f, "loca") + 12, 8);
             return f;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        try {
            gl::FontAtlas atlas(shared(c.damage(font("DejaVuSans.ttf"))), 16);
            EXPECT_EQ(c.refusal, nullptr) << c.name << " made a font";
            drawAText(atlas);
        } catch (const std::runtime_error& e) {
            ASSERT_NE(c.refusal, nullptr) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

// Fonts the fuzzer made that crashed the earlier rasteriser: each is refused or drawn whole.
TEST(FontAtlas, FuzzerFindingsAreRefusedOrDrawn) {
    const std::string folder = std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/fuzz/font/";
    for (const char* name : {"one-byte-file", "cut-font", "composite-by-matching-points",
                             "glyph-draw-crash", "duplicate-glyph-locations"}) {
        std::ifstream in(folder + name, std::ios::binary);
        std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(bytes.empty()) << name;
        try {
            gl::FontAtlas atlas(shared(std::move(bytes)), 32);
            drawAText(atlas);
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()), "") << name;
        }
    }
}

TEST(FontLibrary, AMissingOrDamagedFileGivesNoAtlasAndTheRestStillDraw) {
    const auto root = std::filesystem::temp_directory_path() / "korvane-font-library";
    std::filesystem::create_directories(root / "fonts");
    std::ofstream(root / "fonts" / "five.ttf", std::ios::binary) << std::string("\0\1\0\0\0", 5);
    std::filesystem::copy_file(std::string(KORVANE_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf",
                               root / "fonts" / "DejaVuSans.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    gl::FontLibrary fonts;
    fonts.setAssetsRoot(root.string());
    EXPECT_EQ(fonts.atlas("fonts/five.ttf", 16), nullptr);
    EXPECT_EQ(fonts.atlas("fonts/missing.ttf", 16), nullptr);
    gl::FontAtlas* atlas = fonts.atlas("", 16);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(fonts.atlas("", 16), atlas);  // made once
    EXPECT_NE(fonts.atlas("", 24), atlas);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kv::test
