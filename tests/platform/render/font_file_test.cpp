// Damaged font files are refused before stb_truetype reads them, with what is wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/render/gl/font_atlas.h"
#include "platform/render/gl/font_file.h"

namespace kv::test {
namespace {

std::vector<unsigned char> font(const std::string& name) {
    // Binary mode, as translated line endings would change the font's bytes and offsets.
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/assets/fonts/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t u16(const std::vector<unsigned char>& f, size_t at) {
    // Font files are big-endian: the bytes 01 02 give 0x0102, or 258.
    return uint32_t(f[at]) << 8 | f[at + 1];
}

void putU32(std::vector<unsigned char>& f, size_t at, uint32_t v) {
    // Writes the highest byte first, with shifts of 24, 16, 8 and 0, so 0x4F54544F becomes 4F 54
    // 54 4F.
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// The table directory record of `tag` in the real font.
size_t recordOf(const std::vector<unsigned char>& f, const std::string& tag) {
    // The table count is at offset 4 and the 16-byte records start at 12, each opening with its
    // four-letter tag. Record 2 therefore starts at 44 and its tag fills bytes 44 to 47.
    for (size_t i = 0; i < u16(f, 4); ++i)
        if (std::string(f.begin() + long(12 + i * 16), f.begin() + long(16 + i * 16)) == tag)
            return 12 + i * 16;
    // A fatal assertion needs a void function, so the failure is only noted and the first record's
    // offset returned.
    ADD_FAILURE() << "no " << tag << " in the real font";
    return 12;
}

TEST(FontFile, TheShippedFontsPass) {
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        EXPECT_EQ(gl::fontFileProblem(font(name)), std::nullopt) << name;
}

TEST(FontFile, DamagedFilesAreRefusedWithWhatIsWrong) {
    struct Case {
        const char* name;
        // Takes the bytes by value, so each case damages its own copy. The lambdas capture
        // nothing, which lets them convert to this plain function pointer.
        std::vector<unsigned char> (*damage)(std::vector<unsigned char>);
        const char* mentions;
    };
    const Case cases[] = {
        {"five bytes",
         [](std::vector<unsigned char>) {
             return std::vector<unsigned char>{0, 1, 0, 0, 0};
         },
         "not a TrueType font (5 bytes)"},
        {"empty", [](std::vector<unsigned char>) { return std::vector<unsigned char>{}; },
         "not a TrueType font (0 bytes)"},
        {"header only",
         [](std::vector<unsigned char> f) {
             // Keeps the table count but drops every record it announces.
             f.resize(12);
             return f;
         },
         "the table directory reaches past the end"},
        {"cut short",
         [](std::vector<unsigned char> f) {
             // Leaves room for the whole directory, so the refusal has to come from a table whose
             // range ends beyond byte 4000.
             f.resize(4000);
             return f;
         },
         "table reaches past the end"},
        {"table far away",
         [](std::vector<unsigned char> f) {
             // A record holds tag, checksum, offset and length, 4 bytes each, so +8 is the offset.
             // A 32-bit sum of offset and length could wrap: 0xFFFFFFF0 + 0x20 = 0x10 would look
             // in range.
             putU32(f, recordOf(f, "glyf") + 8, 0xFFFFFFF0u);
             return f;
         },
         "the \"glyf\" table reaches past the end"},
        {"no head table",
         [](std::vector<unsigned char> f) {
             // Turns the tag into "xead", leaving the table's data in place but impossible to find
             // by name.
             f[recordOf(f, "head")] = 'x';
             return f;
         },
         "no \"head\" table"},
        {"outlines of another kind",
         [](std::vector<unsigned char> f) {
             putU32(f, 0, 0x4F54544Fu);  // "OTTO"
             return f;
         },
         "not a TrueType font with TrueType outlines"},
        {"short glyph locations",
         [](std::vector<unsigned char> f) {
             // +12 is the record's length. Eight bytes hold four short or two long glyph
             // locations, far fewer than this font's glyphs need.
             putU32(f, recordOf(f, "loca") + 12, 8);
             return f;
         },
         "the glyph location table reaches past the end"},
    };
    for (const Case& c : cases) {
        const auto problem = gl::fontFileProblem(c.damage(font("DejaVuSans.ttf")));
        // Fatal, because the next line dereferences the result.
        ASSERT_TRUE(problem.has_value()) << c.name;
        EXPECT_NE(problem->find(c.mentions), std::string::npos) << c.name << ": " << *problem;
    }
}

// Fonts the fuzzer made that crashed stb_truetype before the file was checked.
TEST(FontFile, FuzzerFindingsAreRefused) {
    const std::string folder = std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/fuzz/font/";
    for (const char* name :
         {"one-byte-file", "cut-font", "composite-by-matching-points", "glyph-draw-crash"}) {
        std::ifstream in(folder + name, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        // A fixture that could not be opened also reads as empty and would be refused below,
        // passing the test without trying the real bytes.
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_NE(gl::fontFileProblem(bytes), std::nullopt) << name;
    }
}

TEST(FontFile, AnAtlasIsNotMadeFromADamagedFile) {
    const auto fiveBytes = std::make_shared<const std::vector<unsigned char>>(
        std::vector<unsigned char>{0, 1, 0, 0, 0});
    try {
        gl::FontAtlas atlas(fiveBytes, 16);
        // Reached only if the constructor did not throw.
        ADD_FAILURE() << "five bytes made a font";
    } catch (const std::runtime_error& e) {
        // The exception must carry the file check's own wording, so whoever catches it learns what
        // is wrong.
        EXPECT_NE(std::string(e.what()).find("not a TrueType font (5 bytes)"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace kv::test
