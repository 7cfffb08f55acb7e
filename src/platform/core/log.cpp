/*
 * Sends finished messages to one shared spdlog logger, which starts with stderr and can gain a log
 * file later.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>

namespace kv {
namespace {

spdlog::logger& logger() {
    // Built on first use, so logging works even during the start-up of other static objects.
    static std::shared_ptr<spdlog::logger> instance = [] {
        auto made = std::make_shared<spdlog::logger>(
            "korvane", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        made->set_pattern("[%H:%M:%S.%e] [%l] %v");
        made->set_level(spdlog::level::info);
        return made;
    }();
    return *instance;
}

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
        case LogLevel::debug:
            return spdlog::level::debug;
        case LogLevel::info:
            return spdlog::level::info;
        case LogLevel::warn:
            return spdlog::level::warn;
        case LogLevel::error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void logMessage(LogLevel level, std::string_view message) {
    // The text goes in as a plain string, so braces in it are not read as format fields.
    logger().log(toSpd(level), message);
}

void logToFolder(const std::string& folder) {
    const auto path = (std::filesystem::path(folder) / "korvane.log").string();
    try {
        // False means append, so earlier runs' lines stay.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        logger().sinks().push_back(sink);
        // Lines of info and above reach the file at once and survive a crash.
        logger().flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex& e) {
        // A file that cannot be opened costs only the file: stderr logging goes on.
        logger().warn("cannot write the log file {}: {}", path, e.what());
    }
}

void setLogLevel(LogLevel level) {
    logger().set_level(toSpd(level));
}

}  // namespace kv
