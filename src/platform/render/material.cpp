#include "platform/render/material.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

#include "platform/core/current.h"
#include "platform/core/log.h"
#include "platform/scene/json_file.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/world.h"

namespace kv {

namespace {

using Json = nlohmann::json;

// A value as a message shows it: a nested array or object by its kind, as printing one
// that is nested thousands deep would take the stack.
std::string shown(const Json& value) {
    return value.is_structured() ? std::string("an ") + value.type_name() : value.dump();
}

// An array of three channels keeps the alpha of 1 set beforehand. In text, each pair of hex digits
// is divided by 255, so "#d02020" gives red 208/255, about 0.82, green and blue 32/255, about
// 0.13, and alpha 1.
Color parseColor(const Json& value, const std::string& file, const std::string& field) {
    const std::string expected = "a colour: [r, g, b, a] of 0..1 or \"#rrggbb\" / \"#rrggbbaa\"";
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            const auto channel = jsonFloat(value[i]);
            if (!channel) throw SceneError(file, field, "expected " + expected);
            c[i] = *channel;
        }
        return {c[0], c[1], c[2], c[3]};
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // The search starts at index 1 to skip the '#'. Having only hex digits after it means
        // std::stoi below can't throw or stop early at a stray character.
        const bool hexDigits = text.size() > 1 && text.find_first_not_of("0123456789abcdefABCDEF",
                                                                         1) == std::string::npos;
        if (text[0] == '#' && hexDigits && (text.size() == 7 || text.size() == 9)) {
            auto channel = [&](size_t i) {
                return float(std::stoi(text.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
            };
            return {channel(0), channel(1), channel(2), text.size() == 9 ? channel(3) : 1.0f};
        }
    }
    throw SceneError(file, field, "expected " + expected + ", got " + shown(value));
}

float parseNumber(const Json& value, const std::string& file, const std::string& field) {
    const auto number = jsonFloat(value);
    if (!number)
        throw SceneError(file, field,
                         "expected a number within a float's range, got " + shown(value));
    return *number;
}

// Keyed by assets root plus path, so the same relative path under two roots gives two materials.
std::map<std::string, std::shared_ptr<Material>>& materialLibrary() {
    static std::map<std::string, std::shared_ptr<Material>> library;
    return library;
}

}  // namespace

Material loadMaterialFile(const std::string& assetsRoot, const std::string& path) {
    const std::string full = assetsRoot + "/" + path;
    if (!std::filesystem::is_regular_file(full))
        throw SceneError(path, "", "material file not found under " + assetsRoot);
    const Json doc = readJsonFile(full, path, "a material file");
    // The order of these tests matters: contains() must pass before the const document is indexed,
    // as indexing a const object with a missing key is undefined behaviour.
    if (!doc.is_object() || !doc.contains("format") || !doc["format"].is_number_integer() ||
        doc["format"] != 1)
        throw SceneError(path, "/format", "expected a JSON object with \"format\": 1");
    Material m;
    m.name = path;
    for (const auto& [key, value] : doc.items()) {
        const std::string field = "/" + key;
        if (key == "format") continue;
        if (key == "color") {
            m.color = parseColor(value, path, field);
        } else if (key == "texture") {
            if (!value.is_string())
                throw SceneError(path, field, "expected a texture path under assets/");
            m.mainTexture.path = value.get<std::string>();
            if (!std::filesystem::exists(assetsRoot + "/" + m.mainTexture.path))
                throw SceneError(path, field,
                                 "no texture \"" + m.mainTexture.path + "\" under assets/");
        } else if (key == "specular") {
            m.specular = parseNumber(value, path, field);
        } else if (key == "shininess") {
            m.shininess = parseNumber(value, path, field);
        } else if (key == "tiling") {
            if (!value.is_array() || value.size() != 2)
                throw SceneError(path, field, "expected [x, y]");
            m.tiling = {parseNumber(value[0], path, field), parseNumber(value[1], path, field)};
        } else {
            // Unknown keys are errors, so a misspelt field is reported rather than silently
            // leaving its default.
            throw SceneError(
                path, field,
                "unknown material field (expected color, texture, specular, shininess, tiling)");
        }
    }
    return m;
}

std::shared_ptr<Material> materialPtrOf(const std::string& assetsRoot, const MaterialAsset& asset) {
    const std::string key = assetsRoot + "/" + asset.path;
    auto& library = materialLibrary();
    if (auto it = library.find(key); it != library.end()) return it->second;
    std::shared_ptr<Material> material;
    try {
        material = std::make_shared<Material>(loadMaterialFile(assetsRoot, asset.path));
    } catch (const SceneError& e) {
        log(LogLevel::error, "material {}", e.what());
        material = std::make_shared<Material>();
        material->name = asset.path + " (unreadable)";
        material->color = {1, 0, 1, 1};
    }
    library.emplace(key, material);
    return material;
}

// The reference is into an object the library owns; keep a pointer from materialPtrOf instead
// where it must outlive clearMaterialLibrary().
Material& materialOf(const MaterialAsset& asset) {
    return *materialPtrOf(world().assetsRoot(), asset);
}

// Renderers that hold a shared_ptr keep their old material; only later lookups read the files
// again.
void clearMaterialLibrary() {
    materialLibrary().clear();
}

}  // namespace kv
