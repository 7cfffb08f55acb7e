/*
 * Turns scene and template JSON into game objects, handed back in a SceneBatch that owns them. A
 * Builder goes down the JSON depth first, making each object's shell, then its components, then
 * its children, and resolves a file's references once that file is built. Each template copy is a
 * file of its own, with its own references and error paths. Copies in a scene that start inactive
 * are checked by a dry build but left as shells, which loadDeferredCopy fills later unless a scene
 * reference already needs their contents.
 */
#include "platform/scene/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/scene/json_file.h"
#include "platform/scene/parsed_files.h"
#include "platform/scene/reference_resolver.h"
#include "platform/scene/reflection.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/value_reader.h"
#include "platform/scene/world.h"

namespace kv {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// A template file a dry build found sound, known by its size and time of change, with its
// root object but for its components and children: what an inactive copy of it needs at load.
struct CheckedTemplate {
    fs::file_time_type changed;
    std::uintmax_t size = 0;
    json rootAlone;
};

// Shared by all loaders and keyed by resolved path. Map entries do not move when others are added,
// so a pointer from checkTemplate holds until clearCache.
std::map<std::string, CheckedTemplate>& checkedTemplates() {
    static std::map<std::string, CheckedTemplate> checked;
    return checked;
}

// The size and time of change of a file, or nothing when it cannot be seen.
std::optional<std::pair<fs::file_time_type, std::uintmax_t>> stampOf(const std::string& file) {
    // The error_code overloads report a missing file through the code instead of throwing.
    std::error_code error;
    const auto changed = fs::last_write_time(file, error);
    if (error) return std::nullopt;
    const auto size = fs::file_size(file, error);
    if (error) return std::nullopt;
    return std::pair(changed, size);
}

// Far above the shipped scenes (392 objects, 5 levels deep), and low enough that a file
// cannot fill memory with template copies or the stack with nesting.
constexpr size_t maxObjects = 20000;
constexpr int maxNesting = 100;

// Appends one step to the JSON path while the loader is inside it: a deep file keeps one
// path, not a copy per level.
class PathStep {
  public:
    // Entering "/children/0" from "/objects/3" remembers length 10, and the destructor cuts the
    // string back to it. It refers to the loader's own string, so steps must end in the reverse
    // order they began, as nested scopes make them do.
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
    // The name is the one shown in messages, not the resolved path, so errors from reading values
    // and from resolving references name the file alike.
    FileContext(const std::string& file, const std::string& assetsRoot)
        : values(file, assetsRoot), references(file) {}
    const std::string& file() const { return values.file(); }

    ValueReader values;
    ReferenceResolver references;
};

}  // namespace

// Each Builder serves a single load. When a SceneError leaves it, the counters and the path are
// not put back, so it must not be used again after a failure.
class SceneLoader::Builder {
  public:
    // `deferInactiveCopies`: a scene file's template copies that start inactive are left
    // unbuilt (DeferredCopy).
    Builder(World& world, SceneBatch& batch, bool deferInactiveCopies)
        : world_(world), batch_(batch), deferInactiveCopies_(deferInactiveCopies) {}

    std::string resolveFile(const std::string& file) const {
        return fs::path(file).is_absolute() ? file : world_.assetsRoot() + "/" + file;
    }

    void buildSceneFile(const std::string& file) {
        FileContext ctx(file, world_.assetsRoot());
        // This shared pointer keeps the document alive for the whole build, even if reading
        // templates pushes it out of the kept files; `doc` only refers to it.
        const auto parsed = readParsedJsonFile(resolveFile(file), file, "a scene file");
        const json& doc = *parsed;
        ctx.values.expectObject(doc, "", {"format", "objects"});
        checkFormat(ctx, doc);
        // The key is tested first because operator[] on a const json must not be given a missing
        // key. The same holds for the other lookups here.
        if (!doc.contains("objects") || !doc["objects"].is_array())
            throw SceneError(file, "/objects", "expected an array of objects");
        std::vector<GameObject*> roots;
        for (size_t i = 0; i < doc["objects"].size(); ++i) {
            const PathStep step(at_, "/objects/" + std::to_string(i));
            GameObject* root = buildObject(ctx, doc["objects"][i], nullptr);
            roots.push_back(root);
            batch_.roots.push_back(root);
        }
        // Must come after all objects are built, when every reference of the scene is known, and
        // before resolve, which needs the objects and components those references name.
        buildDeferredCopiesReachedInto(ctx);
        ctx.references.resolve(roots);
    }

    GameObject* buildTemplateFile(const std::string& file, const std::string& jsonPathOfUse,
                                  const std::string& usedFrom) {
        const auto doc = readParsedJsonFile(resolveFile(file), file, "a template file");
        return buildTemplateDocument(file, *doc, jsonPathOfUse, usedFrom);
    }

    // Takes a parsed document so that checkTemplate can pass one it read itself, outside the kept
    // files.
    GameObject* buildTemplateDocument(const std::string& file, const json& doc,
                                      const std::string& jsonPathOfUse,
                                      const std::string& usedFrom) {
        // Counts templates inside templates: 16 levels pass and the 17th throws, which is where a
        // template that copies itself stops. The error names the place of use, not the template.
        if (++depth_ > 16)
            throw SceneError(usedFrom, jsonPathOfUse,
                             "templates nest too deep (a template copies itself?)");
        FileContext ctx(file, world_.assetsRoot());
        const json& rootObject = templateRoot(ctx, doc);
        // Paths in errors restart at "/template", since they now refer to the template's file. The
        // user's path is put back below before the caller reads it again.
        const std::string usedAt = std::exchange(at_, "/template");
        GameObject* root = buildObject(ctx, rootObject, nullptr);
        at_ = usedAt;
        // Only the template's root is offered, so its references cannot leave the template. This
        // has to happen before the use renames the root, because the paths begin with the name
        // given in the template.
        ctx.references.resolve({root});
        --depth_;
        return root;
    }

    // The components and children of a deferred copy onto its shell, from the template as it
    // is now; on a SceneError the shell is left as it was.
    void buildDeferredContents(GameObject& shell, const DeferredCopy& copy) {
        const auto doc = readParsedJsonFile(resolveFile(copy.file), copy.file, "a template file");
        FileContext ctx(copy.file, world_.assetsRoot());
        const json& rootObject = templateRoot(ctx, *doc);
        // Tested again because the file may have changed since the dry build, and a root that is
        // now itself a copy has no contents to put on this shell.
        if (rootObject.contains("template") || !rootObject.contains("name") ||
            !rootObject["name"].is_string())
            throw SceneError(copy.file, "/template/name", "expected the object's name (text)");
        // The template's references name its root by its own name.
        const std::string usedName =
            std::exchange(shell.name_, rootObject["name"].get<std::string>());
        const size_t components = shell.components_.size();
        const size_t children = shell.children_.size();
        // Depth 1 stands for being inside a template, as in buildTemplateDocument. It also keeps
        // inactive copies further down from being deferred, which would add to deferredShells_
        // while buildDeferredCopiesReachedInto is looping over it.
        const int depth = std::exchange(depth_, 1);
        const std::string at = std::exchange(at_, "/template");
        try {
            buildContents(ctx, rootObject, shell);
            ctx.references.resolve({&shell});
        } catch (...) {
            // Shrinking destroys the components added here and drops the pointers to the new
            // children. Those children are owned by the batch, which goes away with the failed
            // load, so the shell must not keep pointing at them.
            shell.components_.resize(components);
            shell.children_.resize(children);
            shell.name_ = usedName;
            throw;
        }
        depth_ = depth;
        at_ = at;
        shell.name_ = usedName;
    }

  private:
    // The result refers into `doc`, so the document must outlive its use.
    const json& templateRoot(const FileContext& ctx, const json& doc) {
        ctx.values.expectObject(doc, "", {"format", "template"});
        checkFormat(ctx, doc);
        if (!doc.contains("template") || !doc["template"].is_object())
            throw SceneError(ctx.file(), "/template", "expected one object");
        return doc["template"];
    }

    // A copy whose objects the scene's references name is built at load after all, in its
    // place among the scene's objects.
    void buildDeferredCopiesReachedInto(const FileContext& ctx) {
        // Only the scene file's own references are asked; those inside a template were confined to
        // it.
        for (GameObject* shell : deferredShells_) {
            if (!ctx.references.reachesInto(shell->path())) continue;
            const auto place = std::find_if(batch_.objects.begin(), batch_.objects.end(),
                                            [&](const auto& o) { return o.get() == shell; });
            const size_t after = size_t(place - batch_.objects.begin()) + 1;
            const size_t before = batch_.objects.size();
            buildDeferredContents(*shell, *shell->deferred_);
            shell->deferred_.reset();
            // The new objects were appended at the end and are moved to just behind their shell.
            // With objects A, S, B and contents X, Y for shell S, after is 2 and before is 3, so A
            // S B X Y becomes A S X Y B, the order an immediate build would have given.
            std::rotate(batch_.objects.begin() + long(after), batch_.objects.begin() + long(before),
                        batch_.objects.end());
        }
    }

    void checkFormat(const FileContext& ctx, const json& doc) {
        // The number must be written as an integer: 1.0 and "1" are refused as well.
        if (!doc.contains("format") || !doc["format"].is_number_integer() ||
            doc["format"].get<int>() != 1)
            throw SceneError(ctx.file(), "/format", "expected format 1");
    }

    // The object at the JSON path `at_` of the file.
    GameObject* buildObject(FileContext& ctx, const json& j, GameObject* parent) {
        // The count runs on through template copies, as they are built by the same Builder. A copy
        // built at once takes two levels, one for its use and one for the template's root. Level
        // 100 is accepted, 101 is not.
        if (++nesting_ > maxNesting)
            throw SceneError(
                ctx.file(), at_,
                "objects nest more than " + std::to_string(maxNesting) + " levels deep");
        GameObject* object = buildObjectHere(ctx, j, parent);
        --nesting_;
        return object;
    }

    GameObject* buildObjectHere(FileContext& ctx, const json& j, GameObject* parent) {
        if (j.is_object() && j.contains("template")) return buildTemplateUse(ctx, j, parent);
        GameObject* object = buildShell(ctx, j, parent);
        buildContents(ctx, j, *object);
        return object;
    }

    // The object itself: everything but its components and children.
    GameObject* buildShell(FileContext& ctx, const json& j, GameObject* parent) {
        const std::string& at = at_;
        ctx.values.expectObject(j, at,
                                {"name", "tag", "layer", "active", "persistent", "position",
                                 "rotation", "euler", "scale", "components", "children"});
        if (!j.contains("name") || !j["name"].is_string())
            throw SceneError(ctx.file(), at + "/name", "expected the object's name (text)");
        const std::string name = j["name"].get<std::string>();
        // References use '/' to separate names and '#' to start a component number, so an object
        // with either in its name could not be addressed.
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find('#') != std::string::npos)
            throw SceneError(ctx.file(), at + "/name",
                             "a name must be non-empty without '/' or '#'");
        // The whole batch is counted, so objects from template copies add up with the scene's own.
        // This stops templates that multiply each other long before their depth limit would.
        if (batch_.objects.size() >= maxObjects)
            throw SceneError(ctx.file(), at,
                             "more than " + std::to_string(maxObjects) +
                                 " objects in one load (templates copied many times over?)");
        auto owned = world_.makeObject(name);
        GameObject* object = owned.get();
        // The batch takes ownership before anything below can throw; the links between parent and
        // child are plain pointers and own nothing.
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
        // Scale, like tag, layer and persistent, is read only here. A template use does not list
        // these keys, so a copy has them from its template.
        if (j.contains("scale")) object->scale_ = ctx.values.vec3(j["scale"], at + "/scale");
        return object;
    }

    // The owner is already in the batch, so a parent comes before its children there and a whole
    // subtree lies in one run. The components go on before the children are built.
    void buildContents(FileContext& ctx, const json& j, GameObject& owner) {
        const std::string& at = at_;  // each step below puts it back before it is read again
        GameObject* object = &owner;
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
    }

    // Fields an object and a template copy share: pose and active flag.
    void applyCommon(const FileContext& ctx, const json& j, const std::string& at,
                     GameObject& object) {
        // A key that is absent leaves the object as it is. For a template copy this runs a second
        // time over the template's own values, so a use that gives only "position" keeps the
        // template's rotation and active flag.
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                throw SceneError(ctx.file(), at + "/active", "expected true or false");
            object.activeSelf_ = j["active"].get<bool>();
        }
        if (j.contains("position"))
            object.localPosition_ = ctx.values.vec3(j["position"], at + "/position");
        // Looks at one JSON object at a time, so a use may give "euler" where its template gave
        // "rotation"; the later one wins.
        if (j.contains("rotation") && j.contains("euler"))
            throw SceneError(ctx.file(), at, "give either \"rotation\" or \"euler\", not both");
        if (j.contains("euler"))
            object.localRotation_ = fromEulerDegrees(ctx.values.vec3(j["euler"], at + "/euler"));
        if (j.contains("rotation")) {
            // The value reader picks its format by field kind, so a field description stands in
            // for a member here. It is built once, on the first call.
            static const FieldInfo rotationField = [] {
                FieldInfo f;
                f.name = "rotation";
                f.kind = FieldKind::quat;
                return f;
            }();
            // The quat kind is what makes the std::get below valid; with another kind it would
            // throw.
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
        // Comes before both ways of building, so neither opens a path that was not checked.
        ctx.values.checkAssetPath(file, AssetKind::templ, at + "/template");
        // A scene's own copy that starts hidden waits for its first activation.
        if (deferInactiveCopies_ && depth_ == 0 && j.contains("active") && j["active"] == false)
            if (const CheckedTemplate* checked = checkTemplate(file, at + "/template", ctx.file()))
                return buildDeferredUse(ctx, j, parent, file, *checked);
        // The path of use is passed as a new string, because at_ itself is replaced while the
        // template is built. It is back in place when `at` is read below.
        GameObject* root = buildTemplateFile(file, at + "/template", ctx.file());
        if (parent) {
            root->parent_ = parent;
            parent->children_.push_back(root);
        }
        if (j.contains("name")) {
            if (!j["name"].is_string())
                throw SceneError(ctx.file(), at + "/name", "expected a name (text)");
            // The new name comes after the template's references were resolved, so they still
            // found the root under its own name. References in the scene file use the new one.
            root->name_ = j["name"].get<std::string>();
        }
        applyCommon(ctx, j, at, *root);
        return root;
    }

    // The template checked whole by a dry build once per change of its file; nothing when its
    // root is itself a copy (such a copy is built at once).
    const CheckedTemplate* checkTemplate(const std::string& file, const std::string& at,
                                         const std::string& usedFrom) {
        const std::string resolved = resolveFile(file);
        // The stamp is taken before the file is read. If the file changes in between, the kept
        // stamp is the older one, so the next load sees a difference and checks again.
        const auto stamp = stampOf(resolved);
        auto& checked = checkedTemplates();
        const auto known = checked.find(resolved);
        if (stamp && known != checked.end() && known->second.changed == stamp->first &&
            known->second.size == stamp->second)
            return &known->second;
        // Not kept: only the copy switched on is read again, at its activation.
        const json doc = readJsonFile(resolved, file, "a template file");
        // What the dry build makes goes into this local batch and is dropped on return; only its
        // errors matter. They surface now, at load, instead of at the first activation. The
        // builder defers nothing, so templates used inside are built too.
        SceneBatch dry;
        Builder whole(world_, dry, false);
        whole.depth_ = depth_;
        whole.buildTemplateDocument(file, doc, at, usedFrom);
        // A copy, because `doc` ends with this function while the entry stays.
        json rootAlone = doc["template"];
        if (rootAlone.contains("template")) return nullptr;
        rootAlone.erase("components");
        rootAlone.erase("children");
        // Without a stamp a later change could not be noticed, so nothing is kept and the caller
        // builds the copy at once.
        if (!stamp) return nullptr;
        auto& entry = checked[resolved];
        entry = {stamp->first, stamp->second, std::move(rootAlone)};
        return &entry;
    }

    GameObject* buildDeferredUse(FileContext& ctx, const json& j, GameObject* parent,
                                 const std::string& file, const CheckedTemplate& checked) {
        // A copy, not a reference as in buildTemplateUse, because at_ is overwritten two lines
        // below and the use's path is still needed afterwards.
        const std::string at = at_;
        FileContext templateCtx(file, world_.assetsRoot());
        at_ = "/template";
        // Uses the template's context, so an error in the root's own values names the template
        // file. The parent is linked here, as the shell already has its final place in the tree.
        GameObject* shell = buildShell(templateCtx, checked.rootAlone, parent);
        at_ = at;
        if (j.contains("name")) {
            if (!j["name"].is_string())
                throw SceneError(ctx.file(), at + "/name", "expected a name (text)");
            shell->name_ = j["name"].get<std::string>();
        }
        // Applied over the template's values, as for a copy built at once; this is also what makes
        // the shell inactive.
        applyCommon(ctx, j, at, *shell);
        shell->deferred_ = std::make_shared<DeferredCopy>(DeferredCopy{file, ctx.file(), at});
        // Remembered until the scene's references are all collected. The pointer stays valid
        // because the batch holds the object in its own allocation.
        deferredShells_.push_back(shell);
        return shell;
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
        // Added before its fields are read. The component does not move when the vector grows, so
        // the resolver can keep `raw` and pointers to its bindings until the file is complete.
        object.components_.push_back(std::move(component));
        // This json type keeps keys sorted, so fields are set in alphabetical order, not in the
        // order written. "type" and "enabled" are taken by the loader, so a registered field with
        // either name would not be reached.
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
                // Fills all of the binding but its target, whose path comes back and waits in the
                // resolver with the other references.
                std::string target = ctx.values.binding(value, fieldAt, binding);
                ctx.references.addBinding(binding, std::move(target), fieldAt + "/target");
                continue;
            }
            // These name objects that may come later in the file, so only their paths are stored
            // now. The remaining kinds are set at once below.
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
    bool deferInactiveCopies_;
    std::vector<GameObject*> deferredShells_;
    // How many templates surround the object being built. Zero means the scene's own objects, the
    // only ones whose copies may be deferred.
    int depth_ = 0;
    // How many buildObject calls are open, which bounds the recursion.
    int nesting_ = 0;
    std::string at_;  // the JSON path in the file being built
};

SceneBatch SceneLoader::loadScene(const std::string& file) {
    SceneBatch batch;
    // If the build throws, the batch is destroyed on the way out and takes every object made so
    // far with it.
    Builder(world_, batch, true).buildSceneFile(file);
    return batch;
}

SceneBatch SceneLoader::loadTemplate(const std::string& file, const Vec3& position,
                                     const Quat& rotation) {
    SceneBatch batch;
    // The template is its own user here, so a depth error would name it with no path. The root is
    // added to the roots below because buildTemplateFile also serves nested copies, which are not
    // roots.
    GameObject* root = Builder(world_, batch, false).buildTemplateFile(file, "", file);
    // Replaces the position and rotation from the template; the scale stays as the file gave it.
    root->localPosition_ = position;
    root->localRotation_ = rotation;
    batch.roots.push_back(root);
    return batch;
}

// The batch holds only the new objects below the shell, and its roots stay empty because the shell
// already exists. The shell's children point into the batch, so the caller has to take the objects
// over.
SceneBatch SceneLoader::loadDeferredCopy(GameObject& shell, const DeferredCopy& copy) {
    SceneBatch batch;
    Builder(world_, batch, false).buildDeferredContents(shell, copy);
    return batch;
}

// Drops both the parsed documents and the dry build results, so the next load reads, parses and
// checks its files again.
void SceneLoader::clearCache() {
    forgetParsedJsonFiles();
    checkedTemplates().clear();
}

}  // namespace kv
