// Errors in scene, template, manifest and layer files: the message names the file,
// the JSON path inside it and what was expected.
#pragma once

#include <stdexcept>
#include <string>

namespace kv {

class SceneError : public std::runtime_error {
  public:
    SceneError(const std::string& file, const std::string& jsonPath, const std::string& problem)
        : std::runtime_error(file + ": " + (jsonPath.empty() ? "" : jsonPath + ": ") + problem),
          file_(file),
          jsonPath_(jsonPath) {}
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }

  private:
    std::string file_;
    std::string jsonPath_;
};

}  // namespace kv
