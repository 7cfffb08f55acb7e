// Adding to a saved integer: the plain 32-bit arithmetic of the game's coins, which wraps as the
// signed integers of the platform it was made for do, instead of overflowing.
#pragma once

#include <cstdint>

namespace kv {

inline int wrappingSum(int stored, int amount) {
    return static_cast<int>(static_cast<std::uint32_t>(stored) +
                            static_cast<std::uint32_t>(amount));
}

}  // namespace kv
