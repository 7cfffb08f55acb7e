/*
 * Checks that mipChain turns an RGBA picture into its smaller levels, down to 1 x 1 and without
 * the full-size picture itself. Small pictures are built as raw bytes, four per texel, and the
 * size and bytes of the returned levels are compared with values worked out by hand.
 */
#include "platform/render/gl/mip_chain.h"

#include <gtest/gtest.h>

namespace kv::gl {
namespace {

// Red and green carry the value while blue stays 0 and alpha 255, so averaging across channels by
// mistake would show.
std::vector<unsigned char> grey(std::initializer_list<int> values) {
    std::vector<unsigned char> rgba;
    for (int v : values) rgba.insert(rgba.end(), {(unsigned char)v, (unsigned char)v, 0, 255});
    return rgba;
}

TEST(MipChain, EachLevelHalvesTheLastAndAveragesTheTexelsItCovers) {
    // 4 x 2: the left half dark, the right half light.
    const std::vector<unsigned char> picture = grey({0, 10, 200, 202, 20, 30, 204, 210});
    const std::vector<MipLevel> levels = mipChain(4, 2, picture.data());
    ASSERT_EQ(levels.size(), 2u) << "2 x 1, then 1 x 1";
    EXPECT_EQ(levels[0].width, 2);
    EXPECT_EQ(levels[0].height, 1);
    // Each texel averages a 2 x 2 block: (0 + 10 + 20 + 30) / 4 is 15, and (200 + 202 + 204 + 210)
    // / 4 is 204.
    EXPECT_EQ(levels[0].rgba, grey({15, 204}));
    EXPECT_EQ(levels[1].width, 1);
    EXPECT_EQ(levels[1].height, 1);
    EXPECT_EQ(levels[1].rgba, grey({110})) << "(15 + 204 + 15 + 204) / 4, rounded";
}

TEST(MipChain, AnOddSideKeepsItsEdgeAndASingleTexelHasNoSmallerLevels) {
    struct Case {
        int width, height;
        std::vector<int> sizes;  // width, height of each level
    };
    // Sides halve rounding down but never below 1: 3 x 3 goes straight to 1 x 1, and 8 x 2 keeps
    // height 1 after its first level.
    const Case cases[] = {
        {1, 1, {}},
        {3, 3, {1, 1}},
        {8, 2, {4, 1, 2, 1, 1, 1}},
        {1, 4, {1, 2, 1, 1}},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> picture(size_t(c.width * c.height) * 4, 90);
        const std::vector<MipLevel> levels = mipChain(c.width, c.height, picture.data());
        std::vector<int> sizes;
        for (const MipLevel& m : levels) {
            sizes.insert(sizes.end(), {m.width, m.height});
            EXPECT_EQ(m.rgba, std::vector<unsigned char>(size_t(m.width * m.height) * 4, 90))
                << "a flat picture stays flat";
        }
        EXPECT_EQ(sizes, c.sizes) << c.width << " x " << c.height;
    }
}

}  // namespace
}  // namespace kv::gl
