// Reads the JSON files of the assets (scenes, templates, levels, the scene list, layers and
// materials) whole: a file that cannot be read, is larger than `jsonFileLimit` or is not valid
// JSON is a SceneError naming it, with the line and column of the fault.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace kv {

// Far above the largest shipped asset (a scene of 66 KB).
constexpr std::size_t jsonFileLimit = 4 * 1024 * 1024;

// The bytes of `path`, checked to be readable and within the limit.
std::string readJsonBytes(const std::string& path, const std::string& shownAs,
                          const std::string& what);
// The JSON document of `bytes` read from the file shown as `shownAs`.
nlohmann::json parseJsonText(const std::string& bytes, const std::string& shownAs);

// `path` is read; `shownAs` names it in messages and `what` says what it is ("a scene file").
nlohmann::json readJsonFile(const std::string& path, const std::string& shownAs,
                            const std::string& what);

// A JSON number that a float holds (1e300 does not); nullopt for anything else.
std::optional<float> jsonFloat(const nlohmann::json& value);

}  // namespace kv
