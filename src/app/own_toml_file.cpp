/*
 * Reads one of the game's own TOML files whole, up to a size limit, and then parses it. The caller
 * gets a table or nothing, and cannot tell a missing file from a bad one; just the log does.
 */
#include "app/own_toml_file.h"

#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "platform/core/own_file.h"

namespace korvane {

// The game writes a few dozen bytes.
constexpr std::size_t maxOwnFileBytes = 64 * 1024;

std::optional<toml::table> readOwnTomlFile(const std::filesystem::path& file, std::string_view what,
                                           std::string_view otherwise) {
    const kv::InputFile input = kv::readOwnFile(file, maxOwnFileBytes);
    // Tested ahead of the other problems, so that a missing file alone passes without a warning.
    if (input.problem == kv::InputFile::Problem::missing) return std::nullopt;
    if (input.problem != kv::InputFile::Problem::none) {
        const std::string name(what);
        kv::log(kv::LogLevel::warn, "{}: {}; {}", file.string(),
                kv::problemText(input, maxOwnFileBytes, {name, name}), otherwise);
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
    // visit hands the node over as its concrete type, such as a string or a table, and that type
    // picks the stream output.
    value.visit([&text](const auto& node) { text << node; });
    return text.str();
}

}  // namespace korvane
