// The screen service: capture of the drawn frame, PNG encoding, the window's
// resolution and full-screen state, and the headless stand-in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/window/headless/headless_platform.h"
#include "support/render_fixture.h"

namespace kv::test {
namespace {

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScreenCapture, APngOfTheFrameDecodesToTheSamePixels) {
    RenderFixture f("basics.json");
    const Image shot = f.frame();
    const std::vector<uint8_t> png = encodePng(shot);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    const std::optional<Image> decoded = decodePicture(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, shot.width);
    EXPECT_EQ(decoded->height, shot.height);
    EXPECT_EQ(decoded->rgb, shot.rgb);

    const auto file = std::filesystem::temp_directory_path() /
                      ("korvane-capture-test-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(writePng(shot, file.string()));
    const std::optional<Image> fromFile = decodePicture(readBytes(file.string()));
    std::filesystem::remove(file);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->rgb, shot.rgb);
}

// The checksum closing a PNG chunk (CRC-32 of its type and data).
uint32_t chunkChecksum(const uint8_t* typeAndData, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= typeAndData[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

TEST(Pictures, APictureClaimingAHugeSizeIsRefusedBeforeDecoding) {
    std::vector<uint8_t> png = encodePng(Image(2, 2));
    ASSERT_TRUE(decodePicture(png));
    // The header's width and height (big-endian, after the signature and chunk header)
    // claim 60000 x 60000: about ten gigabytes of pixels from a few bytes. The header's
    // checksum is made again, so only the size is wrong.
    for (size_t at : {16u, 20u}) {
        png[at] = 0;
        png[at + 1] = 0;
        png[at + 2] = 0xEA;
        png[at + 3] = 0x60;
    }
    const uint32_t crc = chunkChecksum(&png[12], 4 + 13);
    for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    EXPECT_EQ(decodePng(png.data(), png.size(), 4).problem,
              "60000 x 60000 pixels, more than 8192 on a side");
    EXPECT_FALSE(decodePicture(png));
}

// A PNG's chunk length (big-endian) at byte `at`.
void setChunkLength(std::vector<uint8_t>& png, size_t at, uint32_t length) {
    for (int i = 0; i < 4; ++i) png[at + i] = uint8_t(length >> (24 - 8 * i));
}

TEST(Pictures, DamagedFilesAreRefusedWithWhatIsWrong) {
    const std::vector<uint8_t> whole = encodePng(Image(2, 2));
    ASSERT_EQ(decodePng(whole.data(), whole.size(), 4).problem, "");
    // The header chunk (13 bytes) starts at byte 8, the pixel data's chunk at 33: each claims
    // more than the file holds, up to the most a chunk may claim and past it.
    for (const auto& [at, length] : std::vector<std::pair<size_t, uint32_t>>{
             {33, 0x46000c00u}, {33, 0x7fffffffu}, {33, 0xffffffffu}, {8, 14}}) {
        std::vector<uint8_t> png = whole;
        setChunkLength(png, at, length);
        EXPECT_NE(decodePng(png.data(), png.size(), 3).problem, "") << at << " " << length;
        EXPECT_FALSE(decodePicture(png));
    }
    for (const size_t cut : {7, 20, 45}) {
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + long(cut));
        EXPECT_NE(decodePng(part.data(), part.size(), 3).problem, "") << "cut at " << cut;
    }
    // Only PNG is read: the game ships and writes nothing else.
    const std::string notPng = "P5\n2 2\n255\n\1\2\3\4";
    EXPECT_NE(decodePng(reinterpret_cast<const uint8_t*>(notPng.data()), notPng.size(), 3).problem,
              "");
}

TEST(Pictures, FuzzerFindingsAreRefused) {
    // A chunk claiming a gigabyte, which made the earlier decoder reserve two; and a 14-byte
    // grey map that made it read past its buffer.
    for (const char* finding : {"png-chunk-claims-1gb.png", "pnm-cut-short.pgm"}) {
        const std::vector<uint8_t> bytes =
            readBytes(std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/fuzz/picture/" + finding);
        ASSERT_FALSE(bytes.empty()) << finding;
        EXPECT_NE(decodePng(bytes.data(), bytes.size(), 4).problem, "") << finding;
        EXPECT_FALSE(decodePicture(bytes)) << finding;
    }
}

TEST(ScreenCapture, ARectangleIsMeasuredFromTheLowerLeftCornerAndClipped) {
    RenderFixture f("basics.json");
    const Image whole = f.frame();
    // The green bar's filled half: x 840..1040 and 40..100 from the top, so 620..680 from the
    // bottom.
    const std::optional<Image> part = f.platform.capture({850, 625, 100, 50});
    ASSERT_TRUE(part);
    ASSERT_EQ(part->width, 100);
    ASSERT_EQ(part->height, 50);
    for (int y = 0; y < part->height; y += 7)
        for (int x = 0; x < part->width; x += 9) {
            const uint8_t* p = part->pixel(x, y);
            const uint8_t* w = whole.pixel(850 + x, 720 - 675 + y);
            ASSERT_EQ(std::vector<uint8_t>(p, p + 3), std::vector<uint8_t>(w, w + 3))
                << x << "," << y;
        }
    EXPECT_GT(part->pixel(50, 25)[1], 200);

    const std::optional<Image> clipped = f.platform.capture({1200, 700, 500, 500});
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->width, 80);
    EXPECT_EQ(clipped->height, 20);
}

TEST(ScreenCapture, NothingIsCapturedBeforeAFrameIsDrawn) {
    RenderFixture f("basics.json");
    EXPECT_TRUE(f.platform.canCapture());
    EXPECT_FALSE(f.platform.captureAll());
    f.frame();
    EXPECT_TRUE(f.platform.captureAll());
}

TEST(ScreenCapture, AnEmptyImageEncodesToNothing) {
    EXPECT_TRUE(encodePng(Image{}).empty());
}

TEST(WindowScreen, TheWindowIsTheCurrentScreenWithTheSizeItWasOpenedAt) {
    RenderFixture f("basics.json", {.width = 1024, .height = 600});
    EXPECT_EQ(&screen(), &f.platform);
    EXPECT_EQ(screen().size(), (Resolution{1024, 600}));
    EXPECT_FALSE(screen().fullScreen());
    EXPECT_TRUE(screen().neverSleep());
    EXPECT_GT(screen().displayResolution().width, 0);
    EXPECT_EQ(f.frame().width, 1024);
}

TEST(WindowScreen, FullScreenAtTheDisplayResolutionAndBackToAWindow) {
    RenderFixture f("basics.json");
    const Resolution display = screen().displayResolution();
    screen().setResolution(display.width, display.height, true);
    EXPECT_TRUE(screen().fullScreen());
    screen().setResolution(1280, 720, false);
    EXPECT_FALSE(screen().fullScreen());
    EXPECT_EQ(screen().size(), (Resolution{1280, 720}));
}

TEST(HeadlessScreen, ReportsAWindowRemembersWhatIsSetAndCapturesNothing) {
    HeadlessPlatform headless;
    EXPECT_EQ(&screen(), &headless);
    EXPECT_EQ(headless.size(), (Resolution{1280, 720}));
    EXPECT_EQ(headless.displayResolution(), (Resolution{1920, 1080}));
    EXPECT_FALSE(headless.fullScreen());
    headless.setResolution(1920, 1080, true);
    EXPECT_EQ(headless.size(), (Resolution{1920, 1080}));
    EXPECT_TRUE(headless.fullScreen());
    headless.setResolution(0, 720, false);
    EXPECT_EQ(headless.size(), (Resolution{1920, 1080}))
        << "a size that is not positive is ignored";
    EXPECT_FALSE(headless.canCapture());
    EXPECT_FALSE(headless.captureAll());
}

TEST(HeadlessScreen, GoingAwayLeavesNoScreen) {
    { HeadlessPlatform headless; }
    EXPECT_FALSE(hasScreen());
    EXPECT_THROW(screen(), std::logic_error);
}

}  // namespace
}  // namespace kv::test
