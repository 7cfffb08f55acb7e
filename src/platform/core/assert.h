// Checks of the engine's own invariants: states the engine relies on and never expects to
// meet broken (a routine resumed after it finished, a pass over the behaviours started
// inside another). Bad input is not one of them: that is reported or thrown as it is met.
//
//   KV_ASSERT(slot.handle, "{}: a routine started from a moved-from Routine", owner.describe());
//
// Debug and sanitizer builds check them: a broken one logs its condition, file:line and
// message, then aborts. Release builds compile the check (so its names stay in use and its
// message is checked) but never run it.
#pragma once

#include <fmt/format.h>

#include <string>

namespace kv {

[[noreturn]] void assertFailed(const char* condition, const char* file, int line,
                               const std::string& message);

#ifdef KORVANE_ASSERTS
inline constexpr bool assertsChecked = true;
#else
inline constexpr bool assertsChecked = false;
#endif

}  // namespace kv

#define KV_ASSERT(condition, ...)                                                             \
    do {                                                                                      \
        if constexpr (::kv::assertsChecked) {                                                 \
            if (!(condition))                                                                 \
                ::kv::assertFailed(#condition, __FILE__, __LINE__, fmt::format(__VA_ARGS__)); \
        }                                                                                     \
    } while (false)
