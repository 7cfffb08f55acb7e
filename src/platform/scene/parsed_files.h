// The scene and template files already parsed in this run. A restart loads the
// level scene again, and the same files would be parsed again each time; a file
// is read at each use and parsed again only when its bytes changed, so a file
// rewritten while the game runs is never served stale. The few files used last
// are kept: the menu, the level scene, the bike and the level being played.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kv {

// As readJsonFile (json_file.h), from the kept documents when the file is unchanged.
std::shared_ptr<const nlohmann::json> readParsedJsonFile(const std::string& path,
                                                         const std::string& shownAs,
                                                         const std::string& what);
// Drops every kept document.
void forgetParsedJsonFiles();

}  // namespace kv
