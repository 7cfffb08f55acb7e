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
// A picture wider or taller than this is refused before it is decoded: a small file
// can claim a size whose pixels fill gigabytes.
constexpr int maxPictureSide = 8192;
// Why a picture file is refused before it is decoded, or empty when it may be decoded: a
// side over maxPictureSide, or a PNG chunk claiming more bytes than the file holds (the
// decoder grows its buffer to a chunk's claim before reading it, so a few bytes could
// make it reserve gigabytes).
std::string pictureRefusal(const uint8_t* bytes, size_t size);
// Decodes a PNG (or any picture stb_image reads) into RGB; empty on failure or refusal.
std::optional<Image> decodePicture(const std::vector<uint8_t>& bytes);

}  // namespace kv
