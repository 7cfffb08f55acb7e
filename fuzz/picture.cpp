// Picture files (PNG, read by libpng) through the game's decoder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/window/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto image = kv::decodePicture(std::vector<uint8_t>(data, data + size));
    // A decoded picture must hold exactly its pixels: touch the last one.
    if (image && image->width > 0 && image->height > 0) {
        volatile uint8_t last = image->pixel(image->width - 1, image->height - 1)[2];
        (void)last;
    }
    return 0;
}
