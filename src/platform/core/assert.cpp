/*
 * Reports a broken invariant to the error log, then ends the process without returning.
 */
#include "platform/core/assert.h"

#include <cstdlib>

#include "platform/core/log.h"

namespace kv {

void assertFailed(const char* condition, const char* file, int line, const std::string& message) {
    log(LogLevel::error, "engine invariant broken: {} ({}:{}): {}", condition, file, line, message);
    std::abort();
}

}  // namespace kv
