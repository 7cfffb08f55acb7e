#include "platform/window/picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>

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

std::optional<Image> decodePicture(const std::vector<uint8_t>& bytes) {
    int width = 0, height = 0, channels = 0;
    if (bytes.size() > size_t(INT32_MAX) ||
        !stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels) ||
        width > maxPictureSide || height > maxPictureSide)
        return std::nullopt;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 3);
    if (!pixels) return std::nullopt;
    Image image(width, height);
    std::copy(pixels, pixels + image.rgb.size(), image.rgb.begin());
    stbi_image_free(pixels);
    return image;
}

}  // namespace kv
