// The named physics layer table (32 layers), read from assets/config/layers.json.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

class LayerTable {
  public:
    static constexpr int count = 32;
    LayerTable();  // "Default" only
    // Throws SceneError naming the file on a malformed table.
    static LayerTable load(const std::string& file);

    std::optional<int> find(std::string_view name) const;
    const std::string& name(int layer) const { return names_.at(layer); }
    uint32_t maskOf(std::initializer_list<std::string_view> names) const;

  private:
    std::array<std::string, count> names_;
};

}  // namespace kv
