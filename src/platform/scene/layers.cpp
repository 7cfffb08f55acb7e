/*
 * Fills a fixed table of layer names from a JSON array, where the position in the array is the
 * layer number, and turns names back into numbers and bit masks.
 */
#include "platform/scene/layers.h"

#include <nlohmann/json.hpp>

#include "platform/scene/json_file.h"
#include "platform/scene/scene_error.h"

namespace kv {

LayerTable::LayerTable() {
    names_[0] = "Default";
}

LayerTable LayerTable::load(const std::string& file) {
    const nlohmann::json doc = readJsonFile(file, file, "the layer table");
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_array())
        throw SceneError(file, "/layers", "expected an array of layer names");
    const auto& list = doc["layers"];
    if (list.size() > count)
        throw SceneError(file, "/layers",
                         "at most 32 layers, found " + std::to_string(list.size()));
    LayerTable table;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/layers/" + std::to_string(i);
        if (!list[i].is_string()) throw SceneError(file, at, "expected a layer name (text)");
        const auto name = list[i].get<std::string>();
        // Slot 0 already holds "Default" from the constructor, so the index comparison lets
        // "Default" pass at 0 but reports it at 3. Empty names may repeat.
        if (!name.empty() && table.find(name) && *table.find(name) != int(i))
            throw SceneError(file, at, "layer \"" + name + "\" listed twice");
        table.names_[i] = name;
    }
    // An empty array passes, because the constructor's name is still there.
    if (table.names_[0] != "Default")
        throw SceneError(file, "/layers/0", "layer 0 must be \"Default\"");
    return table;
}

std::optional<int> LayerTable::find(std::string_view name) const {
    // Unused slots hold empty names, so without this an empty name would match the first of them.
    if (name.empty()) return std::nullopt;
    for (int i = 0; i < count; ++i)
        if (names_[i] == name) return i;
    return std::nullopt;
}

uint32_t LayerTable::maskOf(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    // Unknown names add no bit; names at layers 0 and 3 give 1 + 8 = 9.
    for (auto n : names)
        if (auto layer = find(n)) mask |= 1u << *layer;
    return mask;
}

}  // namespace kv
