// The game's one logging entry point. Lines go to stderr and, once a data folder
// is known, to "korvane.log" inside it. spdlog stays behind log.cpp.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

enum class LogLevel { debug, info, warn, error };

void logMessage(LogLevel level, std::string_view message);

template <class... Args>
void log(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
    logMessage(level, fmt::format(format, std::forward<Args>(args)...));
}

// Sends the log to "<folder>/korvane.log" as well as stderr (called once the data folder exists).
// A log already past maxLogBytes is first moved to korvane.log.1, replacing the one before.
void logToFolder(const std::string& folder);
inline constexpr std::uintmax_t maxLogBytes = 1024 * 1024;
// Lowest level written; tests raise it to keep their output short.
void setLogLevel(LogLevel level);

}  // namespace kv
