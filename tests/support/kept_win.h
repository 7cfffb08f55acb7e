// A data folder where the game won level 1: the level's best ride and the poses the game
// sampled along it, kept as the game wrote them riding tests/scripts/level_win.txt. The ghost's
// tests start from it instead of winning the level first, so they fail for the ghost only.
//
// The replays in those tests say when it no longer ends in its recorded state, after a change
// that makes level 1 ride differently. Make it again from the repository's root:
//   rm -rf /tmp/won
//   ./scripts/play --headless --data-dir /tmp/won --script tests/scripts/level_win.txt
//   cp /tmp/won/best/level01.ride /tmp/won/best/level01.poses tests/fixtures/saved/won_level1/best/
#pragma once

#include <filesystem>

namespace kv::test {

inline std::filesystem::path keptWinOfLevel1() {
    return std::filesystem::path(KORVANE_SOURCE_DIR) / "tests/fixtures/saved/won_level1";
}

}  // namespace kv::test
