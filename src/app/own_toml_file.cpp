#include "app/own_toml_file.h"

#include <sstream>
#include <string>
#include <system_error>

#include "platform/core/input_file.h"
#include "platform/core/log.h"

namespace korvane {

// The game writes a few dozen bytes.
constexpr std::size_t maxOwnFileBytes = 64 * 1024;

std::optional<toml::table> readOwnTomlFile(const std::filesystem::path& file, std::string_view what,
                                           std::string_view otherwise) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    const kv::InputFile input = kv::readInputFile(file, maxOwnFileBytes);
    if (input.problem != kv::InputFile::Problem::none) {
        kv::log(kv::LogLevel::warn, "{}: {}; {}", file.string(),
                input.problem == kv::InputFile::Problem::tooLarge
                    ? kv::tooLargeText(maxOwnFileBytes, std::string(what))
                    : "cannot read " + std::string(what),
                otherwise);
        return std::nullopt;
    }
    try {
        return toml::parse(input.bytes, file.string());
    } catch (const toml::parse_error& e) {
        kv::log(kv::LogLevel::warn, "{}:{}: {}; {}", file.string(), e.source().begin.line,
                e.description(), otherwise);
        return std::nullopt;
    }
}

std::string tomlText(const toml::node& value) {
    std::ostringstream text;
    value.visit([&text](const auto& node) { text << node; });
    return text.str();
}

}  // namespace korvane
