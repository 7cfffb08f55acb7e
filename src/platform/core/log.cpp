#include "platform/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <mutex>

#include "platform/core/own_file.h"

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

// The log file, opened as the game's own (never through a link, never a pipe), each line written
// as it comes so a killed game leaves its last words.
class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    explicit LogFileSink(FileDescriptor file) : file_(std::move(file)) {}

  protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        spdlog::memory_buf_t line;
        formatter_->format(message, line);
        file_.writeAll(line.data(), line.size());
    }
    void flush_() override {}

  private:
    FileDescriptor file_;
};

}  // namespace

void logMessage(LogLevel level, std::string_view message) {
    // The text goes in as a plain string, so braces in it are not read as format fields.
    logger().log(toSpd(level), message);
}

void logToFolder(const std::string& folder) {
    const auto path = std::filesystem::path(folder) / "korvane.log";
    // Each run appends: a log grown past its bound starts again, the last one kept beside it as
    // korvane.log.1, so the data folder (copied whole to a browser's storage at every save)
    // never grows without end. Only the game's own file is moved, never a link in its place.
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)) &&
        std::filesystem::file_size(path, error) > maxLogBytes && !error)
        std::filesystem::rename(path, std::filesystem::path(folder) / "korvane.log.1", error);
    OwnFileOpening opening = openOwnFile(path, OwnFileUse::append);
    if (opening.problem != InputFile::Problem::none) {
        logger().warn("{}: {}; the log goes to the terminal only", path.string(),
                      openingProblemText(opening));
        return;
    }
    auto sink = std::make_shared<LogFileSink>(std::move(opening.file));
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    logger().sinks().push_back(sink);
}

void setLogLevel(LogLevel level) {
    logger().set_level(toSpd(level));
}

}  // namespace kv
