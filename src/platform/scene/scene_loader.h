// Builds scene objects from scene and template files, strictly: an unknown type
// or field, a value of the wrong type, a dangling reference, or an asset outside
// assets/ or missing is a SceneError naming the file, the JSON path and what
// was expected. Objects are built off-world and handed over only when the whole
// file is valid, so nothing is ever half loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/game_object.h"

namespace kv {

class World;

// A template copy of a scene left unbuilt while it is inactive: its file has been checked
// whole at load (a copy built in a dry run) and is built for real at its first activation.
struct DeferredCopy {
    std::string file;         // the template, as the scene names it
    std::string usedFrom;     // the scene file
    std::string usedAt;       // the JSON path of the use in it
    uint64_t firstOrder = 0;  // the creation orders kept for its components (World::commit)
};

// Objects built from one file (with the templates it copies), not yet live.
struct SceneBatch {
    std::vector<std::unique_ptr<GameObject>> objects;  // creation order, parents first
    std::vector<GameObject*> roots;
};

class SceneLoader {
  public:
    explicit SceneLoader(World& world) : world_(world) {}
    // `file` is a path under the world's assets root ("scenes/Main.json") or an absolute path
    // (test fixtures); asset references inside always resolve under the assets root.
    SceneBatch loadScene(const std::string& file);
    SceneBatch loadTemplate(const std::string& file, const Vec3& position, const Quat& rotation);
    // The components and children of a deferred copy, built onto `shell` (its live object):
    // the batch holds the new children; on a SceneError the shell is left as it was.
    SceneBatch loadDeferredCopy(GameObject& shell, const DeferredCopy& copy);
    // Drops the parsed files kept and the files checked (tests that rewrite fixtures).
    static void clearCache();

  private:
    class Builder;
    World& world_;
};

}  // namespace kv
