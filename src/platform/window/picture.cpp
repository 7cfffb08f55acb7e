#include "platform/window/picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace kv {

std::vector<uint8_t> encodePng(const Image& image) {
    std::vector<uint8_t> out;
    if (image.width <= 0 || image.height <= 0) return out;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    stbi_write_png_to_func(append, &out, image.width, image.height, 3, image.rgb.data(),
                           image.width * 3);
    return out;
}

bool writePng(const Image& image, const std::string& path) {
    const std::vector<uint8_t> bytes = encodePng(image);
    if (bytes.empty()) {
        log(LogLevel::error, "PNG {}: nothing to write, the image is {}x{}", path, image.width,
            image.height);
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        log(LogLevel::error, "PNG {}: the file could not be written", path);
        return false;
    }
    return true;
}

namespace {

constexpr uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The first PNG chunk whose data runs past the end of the file, described; empty if none
// does or the bytes are no PNG. A chunk is its length (4 bytes, big-endian), its type (4),
// its data and a checksum (4).
std::string overlongPngChunk(const uint8_t* bytes, size_t size) {
    if (size < sizeof pngSignature || !std::equal(pngSignature, std::end(pngSignature), bytes))
        return {};
    size_t at = sizeof pngSignature;
    while (size - at >= 8) {
        const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
        const size_t left = size - at - 8;
        if (length > left)
            return fmt::format("a PNG chunk at byte {} claims {} bytes, the file has {} left", at,
                               length, left);
        if (left - length < 4) break;
        at += 12 + size_t(length);
    }
    return {};
}

}  // namespace

std::string pictureRefusal(const uint8_t* bytes, size_t size) {
    if (size > size_t(INT32_MAX)) return fmt::format("{} bytes, more than a decoder reads", size);
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(bytes, int(size), &width, &height, &channels) &&
        (width > maxPictureSide || height > maxPictureSide))
        return fmt::format("{} x {} pixels, more than {} on a side", width, height, maxPictureSide);
    return overlongPngChunk(bytes, size);
}

std::optional<Image> decodePicture(const std::vector<uint8_t>& bytes) {
    if (!pictureRefusal(bytes.data(), bytes.size()).empty()) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 3);
    if (!pixels) return std::nullopt;
    Image image(width, height);
    std::copy(pixels, pixels + image.rgb.size(), image.rgb.begin());
    stbi_image_free(pixels);
    return image;
}

}  // namespace kv
