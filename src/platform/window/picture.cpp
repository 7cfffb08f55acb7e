/*
 * Converts pictures between tightly packed 8-bit pixel rows and PNG bytes, writing through
 * stb_image_write and reading through libpng's simplified API. writePng encodes with encodePng and
 * then replaces the file, while decodePicture wraps decodePng with three channels. Nothing here
 * throws a failure of its own: an empty vector, false, a problem text or an empty optional reports
 * it.
 */
#include "platform/window/picture.h"

#include <png.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/own_file.h"

namespace kv {

std::vector<uint8_t> encodePng(const Image& image) {
    std::vector<uint8_t> out;
    if (image.width <= 0 || image.height <= 0) return out;
    // The encoder hands its output here, with the vector as context; appending keeps the bytes
    // right however many calls it makes.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    // The stride has no row padding: a 4 x 2 image passes 12 and is read as 24 bytes, so rgb must
    // hold width * height * 3.
    stbi_write_png_to_func(append, &out, image.width, image.height, 3, image.rgb.data(),
                           image.width * 3);
    return out;
}

bool writePng(const Image& image, const std::string& path) {
    // Encoding comes before the file is opened, so an empty image leaves an existing file
    // untouched.
    const std::vector<uint8_t> bytes = encodePng(image);
    if (bytes.empty()) {
        log(LogLevel::error, "PNG {}: nothing to write, the image is {}x{}", path, image.width,
            image.height);
        return false;
    }
    // A screenshot replaces a file of the game's own: never one a link in its place points to.
    const OwnFileOpening opening = openOwnFile(path, OwnFileUse::replace);
    if (opening.problem != InputFile::Problem::none) {
        log(LogLevel::error, "PNG {}: {}; the picture is not written", path,
            openingProblemText(opening));
        return false;
    }
    if (!opening.file.writeAll(bytes.data(), bytes.size())) {
        log(LogLevel::error, "PNG {}: the file could not be written: {}", path,
            std::strerror(errno));
        return false;
    }
    return true;
}

DecodedPng decodePng(const uint8_t* bytes, size_t size, int channels) {
    DecodedPng decoded;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // Width, height and pixels are filled in only after a full read, so a failed result carries
    // the problem text alone.
    auto fail = [&](std::string problem) {
        png_image_free(&png);
        decoded.problem = std::move(problem);
        return std::move(decoded);
    };
    if (!png_image_begin_read_from_memory(&png, bytes, size)) return fail(png.message);
    // Checked between reading the header and sizing the buffer. At the limit, 8192 x 8192 RGBA
    // takes 268,435,456 bytes; a side of 8193 is refused.
    if (png.width > maxPictureSide || png.height > maxPictureSide)
        return fail(fmt::format("{} x {} pixels, more than {} on a side", png.width, png.height,
                                maxPictureSide));
    png.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Sixteen-bit samples scale down as they are, like eight-bit ones: no gamma is guessed.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // The size macro depends on png.format, so the format is set first. The zero fill matters too:
    // with no background given, libpng blends transparent pixels onto the buffer when alpha is
    // dropped, which here means onto black.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means packed rows. This call releases libpng's state itself, so the
    // success path needs no png_image_free.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) return fail(png.message);
    decoded.width = int(png.width);
    decoded.height = int(png.height);
    decoded.pixels = std::move(pixels);
    return decoded;
}

// Three channels match the layout of Image::rgb, so the pixels are moved across, not copied.
std::optional<Image> decodePicture(const std::vector<uint8_t>& bytes) {
    DecodedPng decoded = decodePng(bytes.data(), bytes.size(), 3);
    if (!decoded.problem.empty()) return std::nullopt;
    Image image;
    image.width = decoded.width;
    image.height = decoded.height;
    image.rgb = std::move(decoded.pixels);
    return image;
}

}  // namespace kv
