/*
 * Keeps the last few parsed JSON documents by path and parses again only when a file's bytes have
 * changed. The file is still read on every call, so an edit on disk is noticed and an unreadable
 * file throws even if its document is kept.
 */
#include "platform/scene/parsed_files.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/scene/json_file.h"

namespace kv {
namespace {

// Enough for the menu, the level scene, the bike and a level or two.
constexpr size_t keptFiles = 6;

struct ParsedFile {
    std::string path;
    std::string bytes;
    std::shared_ptr<const nlohmann::json> doc;
};

// Most recently used last.
std::vector<ParsedFile>& parsedFiles() {
    static std::vector<ParsedFile> files;
    return files;
}

}  // namespace

std::shared_ptr<const nlohmann::json> readParsedJsonFile(const std::string& path,
                                                         const std::string& shownAs,
                                                         const std::string& what) {
    std::string bytes = readJsonBytes(path, shownAs, what);
    auto& files = parsedFiles();
    const auto kept = std::find_if(files.begin(), files.end(),
                                   [&](const ParsedFile& f) { return f.path == path; });
    if (kept != files.end()) {
        // Taken out of the list before parsing: if the new bytes are faulty, the exception drops
        // the stale entry as well.
        ParsedFile file = std::move(*kept);
        files.erase(kept);
        if (file.bytes != bytes) {
            file.doc = std::make_shared<const nlohmann::json>(parseJsonText(bytes, shownAs));
            file.bytes = std::move(bytes);
        }
        files.push_back(std::move(file));
        return files.back().doc;
    }
    auto doc = std::make_shared<const nlohmann::json>(parseJsonText(bytes, shownAs));
    // The front is the least recently used. Parsing came first, so a faulty new file pushes
    // nothing out.
    if (files.size() >= keptFiles) files.erase(files.begin());
    files.push_back({path, std::move(bytes), doc});
    return doc;
}

// Documents already handed out live on through their shared pointers.
void forgetParsedJsonFiles() {
    parsedFiles().clear();
}

}  // namespace kv
