// The smaller levels of a picture's mipmap, made on the processor: each level halves the last
// (at least one texel a side) and each texel averages the 2 x 2 it covers. glGenerateMipmap
// would draw them through the GL, which on a software GL costs building a blit pipeline at its
// first use and a wait for the rasteriser at every picture.
#pragma once

#include <vector>

namespace kv::gl {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // width x height texels of four bytes
};

// Levels 1 and on of an RGBA picture of width x height (level 0 is the picture itself).
std::vector<MipLevel> mipChain(int width, int height, const unsigned char* rgba);

}  // namespace kv::gl
