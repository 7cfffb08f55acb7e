// Internal to the scene loader; nothing outside scene_loader.cpp includes it.
//
// Reads the JSON values of one scene or template file strictly: a value of the
// wrong shape, an asset path outside assets/ or a missing asset is a SceneError
// naming the file, the JSON path and what was expected.
#pragma once

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/reflection.h"

namespace kv {

class ValueReader {
  public:
    // `file` as named in messages; asset paths in it resolve under `assetsRoot`.
    ValueReader(std::string file, std::string assetsRoot)
        : file_(std::move(file)), assetsRoot_(std::move(assetsRoot)) {}
    const std::string& file() const { return file_; }

    // A JSON object whose keys are all among `allowed`.
    void expectObject(const nlohmann::json& j, const std::string& at,
                      std::initializer_list<const char*> allowed) const;
    Vec3 vec3(const nlohmann::json& j, const std::string& at) const;
    // A field's value; reference and binding fields are read by paths() and binding().
    Value value(const FieldInfo& field, const nlohmann::json& j, const std::string& at) const;
    // The object paths a reference field names: one, none (an explicit null) or a list.
    std::vector<std::string> paths(const FieldInfo& field, const nlohmann::json& j,
                                   const std::string& at) const;
    // Fills `binding` but for its target, checked against the registry, and returns the
    // target's path.
    std::string binding(const nlohmann::json& j, const std::string& at,
                        OperationBinding& binding) const;
    void checkAssetPath(const std::string& path, AssetKind kind, const std::string& at) const;

  private:
    float number(const nlohmann::json& j, const std::string& at) const;
    Color color(const nlohmann::json& j, const std::string& at) const;

    std::string file_;
    std::string assetsRoot_;
};

}  // namespace kv
