/*
 * Holds the fixed list of tips and picks one by level number, going round the list again when the
 * levels outnumber the tips.
 */
#include "menu/loading_tips.h"

#include <array>

namespace korvane::tips {

namespace {
constexpr std::array<std::string_view, 6> tips = {
    "Tip: the brake locks the back wheel: use it to slow down before a kicker",
    "Tip: lean forward on a climb to keep the front wheel on the ground",
    "Tip: a level pays 100 coins times its number when you reach the finish",
    "Tip: a back flip pays 100 coins and a front flip 150, if you stay on the bike",
    "Tip: crash after a checkpoint flag and you ride on from that flag",
    "Tip: your third crash offers a video that lets you ride on",
};
}  // namespace

std::span<const std::string_view> all() {
    return tips;
}

std::string_view forLevel(int levelNumber) {
    // Without this test, level 0 would become a huge unsigned index below.
    if (levelNumber < 1) return tips.front();
    // Level 6 takes index 5, the last tip; level 7 wraps to index 0.
    return tips[size_t(levelNumber - 1) % tips.size()];
}

}  // namespace korvane::tips
