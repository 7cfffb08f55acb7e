/*
 * Shrinks an RGBA picture step by step down to a single texel, each level averaged from the one
 * before it. An 8 x 2 picture yields 4 x 1, 2 x 1 and 1 x 1; a 1 x 1 picture yields no levels.
 */
#include "platform/render/gl/mip_chain.h"

#include <algorithm>

namespace kv::gl {

namespace {

// An odd side's last texel is counted twice, as the edge clamps.
MipLevel halve(int width, int height, const unsigned char* rgba) {
    MipLevel level{std::max(1, width / 2), std::max(1, height / 2), {}};
    level.rgba.resize(size_t(level.width) * size_t(level.height) * 4);
    for (int y = 0; y < level.height; ++y) {
        // Once a side is down to one texel, both samples clamp to it: halving 8 x 1 reads row 0
        // twice.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < level.width; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const auto at = [&](int tx, int ty) { return rgba + (size_t(ty) * width + tx) * 4; };
            const unsigned char *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
            unsigned char* out = &level.rgba[(size_t(y) * level.width + x) * 4];
            // Each channel, alpha included, is averaged separately. Adding 2 rounds to nearest: a
            // sum of 10 gives 3, and four times 255 still gives 255.
            for (int i = 0; i < 4; ++i)
                out[i] = (unsigned char)((a[i] + b[i] + c[i] + d[i] + 2) / 4);
        }
    }
    return level;
}

}  // namespace

std::vector<MipLevel> mipChain(int width, int height, const unsigned char* rgba) {
    std::vector<MipLevel> levels;
    while (width > 1 || height > 1) {
        levels.push_back(halve(width, height, rgba));
        width = levels.back().width;
        height = levels.back().height;
        rgba = levels.back().rgba.data();
    }
    return levels;
}

}  // namespace kv::gl
