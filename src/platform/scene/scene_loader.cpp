#include "platform/scene/scene_loader.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/scene/json_file.h"
#include "platform/scene/reference_resolver.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/value_reader.h"
#include "platform/scene/world.h"

namespace kv {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

std::map<std::string, json>& templateCache() {
    static std::map<std::string, json> cache;
    return cache;
}

// Far above the shipped scenes (392 objects, 5 levels deep), and low enough that a file
// cannot fill memory with template copies or the stack with nesting.
constexpr size_t maxObjects = 20000;
constexpr int maxNesting = 100;

// Appends one step to the JSON path while the loader is inside it: a deep file keeps one
// path, not a copy per level.
class PathStep {
  public:
    PathStep(std::string& path, const std::string& step) : path_(path), size_(path.size()) {
        path_ += step;
    }
    ~PathStep() { path_.resize(size_); }
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;

  private:
    std::string& path_;
    size_t size_;
};

// One file being built: its values are read and its references collected against its name.
struct FileContext {
    FileContext(const std::string& file, const std::string& assetsRoot)
        : values(file, assetsRoot), references(file) {}
    const std::string& file() const { return values.file(); }

    ValueReader values;
    ReferenceResolver references;
};

}  // namespace

class SceneLoader::Builder {
  public:
    Builder(World& world, SceneBatch& batch) : world_(world), batch_(batch) {}

    std::string resolveFile(const std::string& file) const {
        return fs::path(file).is_absolute() ? file : world_.assetsRoot() + "/" + file;
    }

    void buildSceneFile(const std::string& file) {
        FileContext ctx(file, world_.assetsRoot());
        const json doc = readJsonFile(resolveFile(file), file, "a scene file");
        ctx.values.expectObject(doc, "", {"format", "objects"});
        checkFormat(ctx, doc);
        if (!doc.contains("objects") || !doc["objects"].is_array())
            throw SceneError(file, "/objects", "expected an array of objects");
        std::vector<GameObject*> roots;
        for (size_t i = 0; i < doc["objects"].size(); ++i) {
            const PathStep step(at_, "/objects/" + std::to_string(i));
            GameObject* root = buildObject(ctx, doc["objects"][i], nullptr);
            roots.push_back(root);
            batch_.roots.push_back(root);
        }
        ctx.references.resolve(roots);
    }

    GameObject* buildTemplateFile(const std::string& file, const std::string& jsonPathOfUse,
                                  const std::string& usedFrom) {
        auto& cache = templateCache();
        const std::string resolved = resolveFile(file);
        auto it = cache.find(resolved);
        if (it == cache.end())
            it = cache.emplace(resolved, readJsonFile(resolved, file, "a template file")).first;
        const json& doc = it->second;
        if (++depth_ > 16)
            throw SceneError(usedFrom, jsonPathOfUse,
                             "templates nest too deep (a template copies itself?)");
        FileContext ctx(file, world_.assetsRoot());
        ctx.values.expectObject(doc, "", {"format", "template"});
        checkFormat(ctx, doc);
        if (!doc.contains("template") || !doc["template"].is_object())
            throw SceneError(file, "/template", "expected one object");
        const std::string usedAt = std::exchange(at_, "/template");
        GameObject* root = buildObject(ctx, doc["template"], nullptr);
        at_ = usedAt;
        ctx.references.resolve({root});
        --depth_;
        return root;
    }

  private:
    void checkFormat(const FileContext& ctx, const json& doc) {
        if (!doc.contains("format") || !doc["format"].is_number_integer() ||
            doc["format"].get<int>() != 1)
            throw SceneError(ctx.file(), "/format", "expected format 1");
    }

    // The object at the JSON path `at_` of the file.
    GameObject* buildObject(FileContext& ctx, const json& j, GameObject* parent) {
        if (++nesting_ > maxNesting)
            throw SceneError(
                ctx.file(), at_,
                "objects nest more than " + std::to_string(maxNesting) + " levels deep");
        GameObject* object = buildObjectHere(ctx, j, parent);
        --nesting_;
        return object;
    }

    GameObject* buildObjectHere(FileContext& ctx, const json& j, GameObject* parent) {
        const std::string& at = at_;  // each step below puts it back before it is read again
        if (j.is_object() && j.contains("template")) return buildTemplateUse(ctx, j, parent);
        ctx.values.expectObject(j, at,
                                {"name", "tag", "layer", "active", "persistent", "position",
                                 "rotation", "euler", "scale", "components", "children"});
        if (!j.contains("name") || !j["name"].is_string())
            throw SceneError(ctx.file(), at + "/name", "expected the object's name (text)");
        const std::string name = j["name"].get<std::string>();
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find('#') != std::string::npos)
            throw SceneError(ctx.file(), at + "/name",
                             "a name must be non-empty without '/' or '#'");
        if (batch_.objects.size() >= maxObjects)
            throw SceneError(ctx.file(), at,
                             "more than " + std::to_string(maxObjects) +
                                 " objects in one load (templates copied many times over?)");
        auto owned = world_.makeObject(name);
        GameObject* object = owned.get();
        batch_.objects.push_back(std::move(owned));
        if (parent) {
            object->parent_ = parent;
            parent->children_.push_back(object);
        }
        applyCommon(ctx, j, at, *object);
        if (j.contains("tag")) {
            if (!j["tag"].is_string())
                throw SceneError(ctx.file(), at + "/tag", "expected a tag (text)");
            object->tag_ = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) {
            const auto& l = j["layer"];
            if (!l.is_string())
                throw SceneError(ctx.file(), at + "/layer", "expected a layer name (text)");
            const auto layer = world_.layers().find(l.get<std::string>());
            if (!layer)
                throw SceneError(
                    ctx.file(), at + "/layer",
                    "unknown layer \"" + l.get<std::string>() + "\" (see config/layers.json)");
            object->layer_ = *layer;
        }
        if (j.contains("persistent")) {
            if (!j["persistent"].is_boolean())
                throw SceneError(ctx.file(), at + "/persistent", "expected true or false");
            object->persistent_ = j["persistent"].get<bool>();
        }
        if (j.contains("scale")) object->scale_ = ctx.values.vec3(j["scale"], at + "/scale");
        if (j.contains("components")) {
            const auto& list = j["components"];
            if (!list.is_array())
                throw SceneError(ctx.file(), at + "/components", "expected an array of components");
            for (size_t i = 0; i < list.size(); ++i)
                buildComponent(ctx, list[i], at + "/components/" + std::to_string(i), *object);
        }
        if (j.contains("children")) {
            const auto& list = j["children"];
            if (!list.is_array())
                throw SceneError(ctx.file(), at + "/children", "expected an array of objects");
            for (size_t i = 0; i < list.size(); ++i) {
                const PathStep step(at_, "/children/" + std::to_string(i));
                buildObject(ctx, list[i], object);
            }
        }
        return object;
    }

    // Fields an object and a template copy share: pose and active flag.
    void applyCommon(const FileContext& ctx, const json& j, const std::string& at,
                     GameObject& object) {
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                throw SceneError(ctx.file(), at + "/active", "expected true or false");
            object.activeSelf_ = j["active"].get<bool>();
        }
        if (j.contains("position"))
            object.localPosition_ = ctx.values.vec3(j["position"], at + "/position");
        if (j.contains("rotation") && j.contains("euler"))
            throw SceneError(ctx.file(), at, "give either \"rotation\" or \"euler\", not both");
        if (j.contains("euler"))
            object.localRotation_ = fromEulerDegrees(ctx.values.vec3(j["euler"], at + "/euler"));
        if (j.contains("rotation")) {
            static const FieldInfo rotationField = [] {
                FieldInfo f;
                f.name = "rotation";
                f.kind = FieldKind::quat;
                return f;
            }();
            const Value v = ctx.values.value(rotationField, j["rotation"], at + "/rotation");
            object.localRotation_ = std::get<Quat>(v);
        }
    }

    GameObject* buildTemplateUse(FileContext& ctx, const json& j, GameObject* parent) {
        const std::string& at = at_;
        ctx.values.expectObject(j, at,
                                {"template", "name", "active", "position", "rotation", "euler"});
        if (!j["template"].is_string())
            throw SceneError(ctx.file(), at + "/template",
                             "expected a template path under assets/ (text)");
        const std::string file = j["template"].get<std::string>();
        ctx.values.checkAssetPath(file, AssetKind::templ, at + "/template");
        GameObject* root = buildTemplateFile(file, at + "/template", ctx.file());
        if (parent) {
            root->parent_ = parent;
            parent->children_.push_back(root);
        }
        if (j.contains("name")) {
            if (!j["name"].is_string())
                throw SceneError(ctx.file(), at + "/name", "expected a name (text)");
            root->name_ = j["name"].get<std::string>();
        }
        applyCommon(ctx, j, at, *root);
        return root;
    }

    void buildComponent(FileContext& ctx, const json& j, const std::string& at,
                        GameObject& object) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            throw SceneError(ctx.file(), at + "/type", "expected the component's type name (text)");
        const std::string typeName = j["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type)
            throw SceneError(ctx.file(), at + "/type",
                             "unknown component type \"" + typeName + "\"");
        std::unique_ptr<Component> component = type->create();
        component->owner_ = &object;
        Component* raw = component.get();
        object.components_.push_back(std::move(component));
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            const std::string fieldAt = at + "/" + key;
            if (key == "enabled") {
                if (!value.is_boolean())
                    throw SceneError(ctx.file(), fieldAt, "expected true or false");
                raw->enabled_ = value.get<bool>();
                continue;
            }
            const FieldInfo* field = type->field(key);
            if (!field)
                throw SceneError(ctx.file(), fieldAt,
                                 "type " + typeName + " has no field \"" + key + "\"");
            if (field->kind == FieldKind::binding) {
                OperationBinding& binding = *field->binding(raw);
                std::string target = ctx.values.binding(value, fieldAt, binding);
                ctx.references.addBinding(binding, std::move(target), fieldAt + "/target");
                continue;
            }
            if (field->kind == FieldKind::object || field->kind == FieldKind::component ||
                field->kind == FieldKind::objectList) {
                ctx.references.add(raw, *field, ctx.values.paths(*field, value, fieldAt), fieldAt);
                continue;
            }
            field->set(raw, ctx.values.value(*field, value, fieldAt));
        }
    }

    World& world_;
    SceneBatch& batch_;
    int depth_ = 0;
    int nesting_ = 0;
    std::string at_;  // the JSON path in the file being built
};

SceneBatch SceneLoader::loadScene(const std::string& file) {
    SceneBatch batch;
    Builder(world_, batch).buildSceneFile(file);
    return batch;
}

SceneBatch SceneLoader::loadTemplate(const std::string& file, const Vec3& position,
                                     const Quat& rotation) {
    SceneBatch batch;
    GameObject* root = Builder(world_, batch).buildTemplateFile(file, "", file);
    root->localPosition_ = position;
    root->localRotation_ = rotation;
    batch.roots.push_back(root);
    return batch;
}

void SceneLoader::clearCache() {
    templateCache().clear();
}

}  // namespace kv
