// Pictures in memory: 8-bit RGB images, as the screen captures them, and their
// PNG encoding and decoding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// 8-bit RGB pixels, rows from the top of the picture down (PNG order).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0) {}
    // Pixel (x, y) with y counted from the top row.
    const uint8_t* pixel(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
};

// PNG bytes of an image (empty for an empty image).
std::vector<uint8_t> encodePng(const Image& image);
// Encodes and writes a PNG file; false (and a logged error naming the path) on failure.
bool writePng(const Image& image, const std::string& path);
// A picture wider or taller than this is refused before its pixels are made: a small
// file can claim a size whose pixels fill gigabytes.
constexpr int maxPictureSide = 8192;

// 8-bit pixels decoded from a PNG file, `channels` bytes a pixel (3: RGB, 4: RGBA), rows
// from the top; or why there are none.
struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::string problem;  // empty when the pixels were decoded
};
// Decodes PNG bytes through libpng, which checks every chunk and reads the pixel data as it
// goes, so a damaged or hostile file costs no more than its size.
DecodedPng decodePng(const uint8_t* bytes, size_t size, int channels);
// Decodes a PNG into RGB; empty on failure.
std::optional<Image> decodePicture(const std::vector<uint8_t>& bytes);

}  // namespace kv
