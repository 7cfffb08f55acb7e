// Internal to the scene loader; nothing outside scene_loader.cpp includes it.
//
// The references between the objects of one scene or template file. A reference
// may name an object further down the file, so they are collected while the file
// is built and resolved once all of it exists; a path that names no object, or
// an object without the component asked for, is a SceneError.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kv {

class Component;
class GameObject;
struct FieldInfo;
struct OperationBinding;
struct TypeInfo;

class ReferenceResolver {
  public:
    // `file` as named in messages.
    explicit ReferenceResolver(std::string file) : file_(std::move(file)) {}

    // A reference field of `component` (an object, a component or an object list) and the
    // paths its value names; `at` is the field's JSON path.
    void add(Component* component, const FieldInfo& field, std::vector<std::string> paths,
             std::string at);
    // A binding filled but for its target; its type is a registered component type.
    void addBinding(OperationBinding& binding, std::string targetPath, std::string at);

    // Whether a reference needs objects or components of `path` built: it names an object
    // below it, or the components of the object itself (a reference to the object alone does
    // not).
    bool reachesInto(const std::string& path) const;

    // Sets every reference collected, finding paths from the file's root objects down.
    void resolve(const std::vector<GameObject*>& roots) const;

  private:
    // A reference waiting for the whole file to exist.
    struct PendingRef {
        Component* component;
        const FieldInfo* field;
        std::vector<std::string> paths;
        std::string jsonPath;
    };

    struct PendingBinding {
        OperationBinding* binding;
        const TypeInfo* type;
        std::string path;
        std::string jsonPath;
    };

    GameObject* resolvePath(const std::vector<GameObject*>& roots, const std::string& path,
                            const std::string& at) const;

    std::string file_;
    std::vector<PendingRef> refs_;
    std::vector<PendingBinding> bindings_;
};

}  // namespace kv
