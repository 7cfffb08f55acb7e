#include "platform/scene/scene_loader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/scene/reflection.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/world.h"

namespace kv {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

std::map<std::string, json>& templateCache() {
    static std::map<std::string, json> cache;
    return cache;
}

std::string kindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::boolean:
            return "true or false";
        case FieldKind::integer:
            return "a whole number";
        case FieldKind::number:
            return "a number";
        case FieldKind::text:
            return "a text";
        case FieldKind::vec2:
            return "an array of 2 numbers";
        case FieldKind::vec3:
            return "an array of 3 numbers";
        case FieldKind::quat:
            return "an array of 4 numbers (x, y, z, w)";
        case FieldKind::color:
            return "an array of 3 or 4 numbers or \"#rrggbb\" / \"#rrggbbaa\"";
        case FieldKind::object:
            return "an object path (text)";
        case FieldKind::component:
            return "an object path (text), optionally ending in #n";
        case FieldKind::asset:
            return "a path under assets/ (text)";
        case FieldKind::enumeration:
            return "one of the listed names";
        case FieldKind::objectList:
            return "an array of object paths";
        case FieldKind::vec2List:
            return "an array of [x, y] pairs";
        case FieldKind::numberList:
            return "an array of numbers";
        case FieldKind::binding:
            return "{\"target\": path, \"type\": type, \"operation\": name} with \"text\" or "
                   "\"int\" for an argument";
    }
    return "a value";
}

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

struct FileContext {
    std::string file;  // as named in messages
    std::vector<GameObject*> roots;
    std::vector<PendingRef> refs;
    std::vector<PendingBinding> bindings;
};

}  // namespace

class SceneLoader::Builder {
  public:
    Builder(World& world, SceneBatch& batch) : world_(world), batch_(batch) {}

    json readFile(const std::string& file, const std::string& shownAs) {
        std::ifstream in(file);
        if (!in) throw SceneError(shownAs, "", "cannot open the file");
        try {
            return json::parse(in);
        } catch (const json::parse_error& e) {
            throw SceneError(shownAs, "", std::string("not valid JSON: ") + e.what());
        }
    }

    std::string resolveFile(const std::string& file) const {
        return fs::path(file).is_absolute() ? file : world_.assetsRoot() + "/" + file;
    }

    void buildSceneFile(const std::string& file) {
        FileContext ctx{file, {}, {}, {}};
        const json doc = readFile(resolveFile(file), file);
        expectObject(ctx, doc, "", {"format", "objects"});
        checkFormat(ctx, doc);
        if (!doc.contains("objects") || !doc["objects"].is_array())
            throw SceneError(file, "/objects", "expected an array of objects");
        for (size_t i = 0; i < doc["objects"].size(); ++i) {
            GameObject* root =
                buildObject(ctx, doc["objects"][i], "/objects/" + std::to_string(i), nullptr);
            ctx.roots.push_back(root);
            batch_.roots.push_back(root);
        }
        resolveRefs(ctx);
    }

    GameObject* buildTemplateFile(const std::string& file, const std::string& jsonPathOfUse,
                                  const std::string& usedFrom) {
        auto& cache = templateCache();
        const std::string resolved = resolveFile(file);
        auto it = cache.find(resolved);
        if (it == cache.end()) it = cache.emplace(resolved, readFile(resolved, file)).first;
        const json& doc = it->second;
        if (++depth_ > 16)
            throw SceneError(usedFrom, jsonPathOfUse,
                             "templates nest too deep (a template copies itself?)");
        FileContext ctx{file, {}, {}, {}};
        expectObject(ctx, doc, "", {"format", "template"});
        checkFormat(ctx, doc);
        if (!doc.contains("template") || !doc["template"].is_object())
            throw SceneError(file, "/template", "expected one object");
        GameObject* root = buildObject(ctx, doc["template"], "/template", nullptr);
        ctx.roots.push_back(root);
        resolveRefs(ctx);
        --depth_;
        return root;
    }

  private:
    void checkFormat(const FileContext& ctx, const json& doc) {
        if (!doc.contains("format") || !doc["format"].is_number_integer() ||
            doc["format"].get<int>() != 1)
            throw SceneError(ctx.file, "/format", "expected format 1");
    }

    static void expectObject(const FileContext& ctx, const json& j, const std::string& at,
                             std::initializer_list<const char*> allowed) {
        if (!j.is_object()) throw SceneError(ctx.file, at, "expected a JSON object");
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* a : allowed) known = known || key == a;
            if (!known) {
                std::string list;
                for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
                throw SceneError(ctx.file, at + "/" + key,
                                 "unknown field \"" + key + "\" (expected one of: " + list + ")");
            }
        }
    }

    static float number(const FileContext& ctx, const json& j, const std::string& at) {
        if (!j.is_number()) throw SceneError(ctx.file, at, "expected a number");
        return j.get<float>();
    }

    static Vec3 vec3(const FileContext& ctx, const json& j, const std::string& at) {
        if (!j.is_array() || j.size() != 3)
            throw SceneError(ctx.file, at, "expected an array of 3 numbers");
        return {number(ctx, j[0], at + "/0"), number(ctx, j[1], at + "/1"),
                number(ctx, j[2], at + "/2")};
    }

    GameObject* buildObject(FileContext& ctx, const json& j, const std::string& at,
                            GameObject* parent) {
        if (j.is_object() && j.contains("template")) return buildTemplateUse(ctx, j, at, parent);
        expectObject(ctx, j, at,
                     {"name", "tag", "layer", "active", "persistent", "position", "rotation",
                      "euler", "scale", "components", "children"});
        if (!j.contains("name") || !j["name"].is_string())
            throw SceneError(ctx.file, at + "/name", "expected the object's name (text)");
        const std::string name = j["name"].get<std::string>();
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find('#') != std::string::npos)
            throw SceneError(ctx.file, at + "/name", "a name must be non-empty without '/' or '#'");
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
                throw SceneError(ctx.file, at + "/tag", "expected a tag (text)");
            object->tag_ = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) {
            const auto& l = j["layer"];
            if (!l.is_string())
                throw SceneError(ctx.file, at + "/layer", "expected a layer name (text)");
            const auto layer = world_.layers().find(l.get<std::string>());
            if (!layer)
                throw SceneError(
                    ctx.file, at + "/layer",
                    "unknown layer \"" + l.get<std::string>() + "\" (see config/layers.json)");
            object->layer_ = *layer;
        }
        if (j.contains("persistent")) {
            if (!j["persistent"].is_boolean())
                throw SceneError(ctx.file, at + "/persistent", "expected true or false");
            object->persistent_ = j["persistent"].get<bool>();
        }
        if (j.contains("scale")) object->scale_ = vec3(ctx, j["scale"], at + "/scale");
        if (j.contains("components")) {
            const auto& list = j["components"];
            if (!list.is_array())
                throw SceneError(ctx.file, at + "/components", "expected an array of components");
            for (size_t i = 0; i < list.size(); ++i)
                buildComponent(ctx, list[i], at + "/components/" + std::to_string(i), *object);
        }
        if (j.contains("children")) {
            const auto& list = j["children"];
            if (!list.is_array())
                throw SceneError(ctx.file, at + "/children", "expected an array of objects");
            for (size_t i = 0; i < list.size(); ++i)
                buildObject(ctx, list[i], at + "/children/" + std::to_string(i), object);
        }
        return object;
    }

    // Fields an object and a template copy share: pose and active flag.
    void applyCommon(const FileContext& ctx, const json& j, const std::string& at,
                     GameObject& object) {
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                throw SceneError(ctx.file, at + "/active", "expected true or false");
            object.activeSelf_ = j["active"].get<bool>();
        }
        if (j.contains("position"))
            object.localPosition_ = vec3(ctx, j["position"], at + "/position");
        if (j.contains("rotation") && j.contains("euler"))
            throw SceneError(ctx.file, at, "give either \"rotation\" or \"euler\", not both");
        if (j.contains("euler"))
            object.localRotation_ = fromEulerDegrees(vec3(ctx, j["euler"], at + "/euler"));
        if (j.contains("rotation")) {
            static const FieldInfo rotationField = [] {
                FieldInfo f;
                f.name = "rotation";
                f.kind = FieldKind::quat;
                return f;
            }();
            const Value v = readValue(ctx, rotationField, j["rotation"], at + "/rotation");
            object.localRotation_ = std::get<Quat>(v);
        }
    }

    GameObject* buildTemplateUse(FileContext& ctx, const json& j, const std::string& at,
                                 GameObject* parent) {
        expectObject(ctx, j, at, {"template", "name", "active", "position", "rotation", "euler"});
        if (!j["template"].is_string())
            throw SceneError(ctx.file, at + "/template",
                             "expected a template path under assets/ (text)");
        const std::string file = j["template"].get<std::string>();
        checkAssetPath(ctx, file, AssetKind::templ, at + "/template");
        GameObject* root = buildTemplateFile(file, at + "/template", ctx.file);
        if (parent) {
            root->parent_ = parent;
            parent->children_.push_back(root);
        }
        if (j.contains("name")) {
            if (!j["name"].is_string())
                throw SceneError(ctx.file, at + "/name", "expected a name (text)");
            root->name_ = j["name"].get<std::string>();
        }
        applyCommon(ctx, j, at, *root);
        return root;
    }

    void buildComponent(FileContext& ctx, const json& j, const std::string& at,
                        GameObject& object) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            throw SceneError(ctx.file, at + "/type", "expected the component's type name (text)");
        const std::string typeName = j["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type)
            throw SceneError(ctx.file, at + "/type", "unknown component type \"" + typeName + "\"");
        std::unique_ptr<Component> component = type->create();
        component->owner_ = &object;
        Component* raw = component.get();
        object.components_.push_back(std::move(component));
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            const std::string fieldAt = at + "/" + key;
            if (key == "enabled") {
                if (!value.is_boolean())
                    throw SceneError(ctx.file, fieldAt, "expected true or false");
                raw->enabled_ = value.get<bool>();
                continue;
            }
            const FieldInfo* field = type->field(key);
            if (!field)
                throw SceneError(ctx.file, fieldAt,
                                 "type " + typeName + " has no field \"" + key + "\"");
            if (field->kind == FieldKind::binding) {
                readBinding(ctx, *field, value, fieldAt, raw);
                continue;
            }
            if (field->kind == FieldKind::object || field->kind == FieldKind::component ||
                field->kind == FieldKind::objectList) {
                ctx.refs.push_back({raw, field, readPaths(ctx, *field, value, fieldAt), fieldAt});
                continue;
            }
            field->set(raw, readValue(ctx, *field, value, fieldAt));
        }
    }

    // A button's call of a named operation; the target is resolved with the other references.
    void readBinding(FileContext& ctx, const FieldInfo& field, const json& j, const std::string& at,
                     Component* component) {
        expectObject(ctx, j, at, {"target", "type", "operation", "text", "int"});
        for (const char* key : {"target", "type", "operation"})
            if (!j.contains(key) || !j[key].is_string())
                throw SceneError(ctx.file, at + "/" + key,
                                 std::string("expected the binding's ") + key + " (text)");
        OperationBinding& binding = *field.binding(component);
        binding.type = j["type"].get<std::string>();
        binding.operation = j["operation"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(binding.type);
        if (!type)
            throw SceneError(ctx.file, at + "/type",
                             "unknown component type \"" + binding.type + "\"");
        const OperationInfo* op = type->operation(binding.operation);
        if (!op)
            throw SceneError(
                ctx.file, at + "/operation",
                "type " + binding.type + " has no operation \"" + binding.operation + "\"");
        if (j.contains("text") && j.contains("int"))
            throw SceneError(ctx.file, at, "give \"text\" or \"int\", not both");
        const OpArgKind given = j.contains("text")  ? OpArgKind::text
                                : j.contains("int") ? OpArgKind::integer
                                                    : OpArgKind::none;
        if (given != op->arg) {
            static const char* names[] = {"no argument", "a \"text\" argument",
                                          "an \"int\" argument"};
            throw SceneError(ctx.file, at,
                             binding.type + "." + binding.operation + " takes " +
                                 names[int(op->arg)] + ", the binding gives " + names[int(given)]);
        }
        if (given == OpArgKind::text) {
            if (!j["text"].is_string()) throw SceneError(ctx.file, at + "/text", "expected a text");
            binding.argument = j["text"].get<std::string>();
        } else if (given == OpArgKind::integer) {
            if (!j["int"].is_number_integer())
                throw SceneError(ctx.file, at + "/int", "expected a whole number");
            binding.argument = j["int"].get<int>();
        }
        ctx.bindings.push_back({&binding, type, j["target"].get<std::string>(), at + "/target"});
    }

    std::vector<std::string> readPaths(const FileContext& ctx, const FieldInfo& field,
                                       const json& j, const std::string& at) {
        std::vector<std::string> paths;
        if (field.kind == FieldKind::objectList) {
            if (!j.is_array()) throw SceneError(ctx.file, at, "expected " + kindName(field.kind));
            for (size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_string())
                    throw SceneError(ctx.file, at + "/" + std::to_string(i),
                                     "expected an object path");
                paths.push_back(j[i].get<std::string>());
            }
        } else if (j.is_null()) {
            // An explicit null leaves the reference unset.
        } else {
            if (!j.is_string()) throw SceneError(ctx.file, at, "expected " + kindName(field.kind));
            paths.push_back(j.get<std::string>());
        }
        return paths;
    }

    Value readValue(const FileContext& ctx, const FieldInfo& field, const json& j,
                    const std::string& at) {
        const auto fail = [&] {
            return SceneError(ctx.file, at, "expected " + kindName(field.kind));
        };
        const auto numbers = [&](size_t count) {
            if (!j.is_array() || j.size() != count) throw fail();
            std::vector<float> out;
            for (size_t i = 0; i < count; ++i)
                out.push_back(number(ctx, j[i], at + "/" + std::to_string(i)));
            return out;
        };
        switch (field.kind) {
            case FieldKind::boolean:
                if (!j.is_boolean()) throw fail();
                return j.get<bool>();
            case FieldKind::integer: {
                if (!j.is_number_integer()) throw fail();
                const auto v = j.get<long long>();
                if (v < INT32_MIN || v > INT32_MAX)
                    throw SceneError(ctx.file, at, "a whole number out of the 32-bit range");
                return int(v);
            }
            case FieldKind::number:
                return number(ctx, j, at);
            case FieldKind::text:
                if (!j.is_string()) throw fail();
                return j.get<std::string>();
            case FieldKind::vec2: {
                auto n = numbers(2);
                return Vec2(n[0], n[1]);
            }
            case FieldKind::vec3: {
                auto n = numbers(3);
                return Vec3(n[0], n[1], n[2]);
            }
            case FieldKind::quat: {
                auto n = numbers(4);
                return Quat(n[3], n[0], n[1], n[2]);  // files give x, y, z, w
            }
            case FieldKind::color:
                return readColor(ctx, j, at);
            case FieldKind::asset: {
                if (!j.is_string()) throw fail();
                const auto path = j.get<std::string>();
                if (!path.empty()) checkAssetPath(ctx, path, field.assetKind, at);
                return path;
            }
            case FieldKind::enumeration: {
                std::string list;
                for (const auto& n : field.enumNames) list += (list.empty() ? "" : ", ") + n;
                if (!j.is_string()) throw SceneError(ctx.file, at, "expected one of: " + list);
                const auto text = j.get<std::string>();
                if (std::find(field.enumNames.begin(), field.enumNames.end(), text) ==
                    field.enumNames.end())
                    throw SceneError(ctx.file, at, "\"" + text + "\" is not one of: " + list);
                return text;
            }
            case FieldKind::vec2List: {
                if (!j.is_array()) throw fail();
                std::vector<Vec2> out;
                for (size_t i = 0; i < j.size(); ++i) {
                    const auto& p = j[i];
                    const std::string pAt = at + "/" + std::to_string(i);
                    if (!p.is_array() || p.size() != 2)
                        throw SceneError(ctx.file, pAt, "expected [x, y]");
                    out.emplace_back(number(ctx, p[0], pAt + "/0"), number(ctx, p[1], pAt + "/1"));
                }
                return out;
            }
            case FieldKind::numberList: {
                if (!j.is_array()) throw fail();
                std::vector<float> out;
                for (size_t i = 0; i < j.size(); ++i)
                    out.push_back(number(ctx, j[i], at + "/" + std::to_string(i)));
                return out;
            }
            case FieldKind::object:
            case FieldKind::component:
            case FieldKind::objectList:
            case FieldKind::binding:
                break;
        }
        throw fail();
    }

    static Color readColor(const FileContext& ctx, const json& j, const std::string& at) {
        const auto fail = [&] {
            return SceneError(ctx.file, at, "expected " + kindName(FieldKind::color));
        };
        if (j.is_string()) {
            const auto s = j.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw fail();
            unsigned bytes[4] = {0, 0, 0, 255};
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                const std::string pair = s.substr(1 + i * 2, 2);
                if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    throw fail();
                bytes[i] = unsigned(std::stoul(pair, nullptr, 16));
            }
            return {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw fail();
        Color c;
        c.r = number(ctx, j[0], at + "/0");
        c.g = number(ctx, j[1], at + "/1");
        c.b = number(ctx, j[2], at + "/2");
        if (j.size() == 4) c.a = number(ctx, j[3], at + "/3");
        return c;
    }

    void checkAssetPath(const FileContext& ctx, const std::string& path, AssetKind kind,
                        const std::string& at) {
        const fs::path p(path);
        bool escapes = p.is_absolute() || path.find('\\') != std::string::npos;
        for (const auto& part : p) escapes = escapes || part == "..";
        if (escapes)
            throw SceneError(ctx.file, at,
                             "asset \"" + path + "\" must be a relative path inside assets/");
        static const std::map<AssetKind, std::vector<std::string>> extensions = {
            {AssetKind::texture, {".png"}}, {AssetKind::sound, {".wav"}},
            {AssetKind::font, {".ttf"}},    {AssetKind::templ, {".json"}},
            {AssetKind::any, {}},
        };
        const auto& allowed = extensions.at(kind);
        if (!allowed.empty() &&
            std::find(allowed.begin(), allowed.end(), p.extension().string()) == allowed.end())
            throw SceneError(ctx.file, at,
                             "asset \"" + path + "\" should be a " + allowed.front() + " file");
        if (!fs::is_regular_file(fs::path(world_.assetsRoot()) / p))
            throw SceneError(ctx.file, at,
                             "asset \"" + path + "\" not found under " + world_.assetsRoot());
    }

    GameObject* resolvePath(const FileContext& ctx, const std::string& path,
                            const std::string& at) {
        size_t start = 0;
        GameObject* current = nullptr;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string part =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            GameObject* next = nullptr;
            if (!current) {
                for (GameObject* root : ctx.roots)
                    if (root->name_ == part) {
                        next = root;
                        break;
                    }
            } else {
                next = current->findChild(part);
            }
            if (!next) throw SceneError(ctx.file, at, "no object \"" + path + "\" in this file");
            current = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return current;
    }

    void resolveRefs(FileContext& ctx) {
        for (const PendingBinding& b : ctx.bindings) {
            GameObject* target = resolvePath(ctx, b.path, b.jsonPath);
            bool hasType = false;
            for (const auto& c : target->components_)
                hasType = hasType || std::type_index(typeid(*c)) == b.type->cppType;
            if (!hasType)
                throw SceneError(ctx.file, b.jsonPath,
                                 "object \"" + b.path + "\" has no " + b.type->name);
            b.binding->target = target;
        }
        for (const PendingRef& ref : ctx.refs) {
            const FieldInfo& field = *ref.field;
            if (field.kind == FieldKind::objectList) {
                std::vector<Object*> objects;
                for (size_t i = 0; i < ref.paths.size(); ++i)
                    objects.push_back(
                        resolvePath(ctx, ref.paths[i], ref.jsonPath + "/" + std::to_string(i)));
                field.set(ref.component, objects);
                continue;
            }
            if (ref.paths.empty()) continue;
            std::string path = ref.paths.front();
            int nth = 0;
            if (const size_t hash = path.find('#');
                hash != std::string::npos && field.kind == FieldKind::component) {
                const std::string index = path.substr(hash + 1);
                if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos)
                    throw SceneError(ctx.file, ref.jsonPath,
                                     "expected a component number after '#'");
                nth = std::stoi(index);
                path = path.substr(0, hash);
            }
            GameObject* object = resolvePath(ctx, path, ref.jsonPath);
            if (field.kind == FieldKind::object) {
                field.set(ref.component, static_cast<Object*>(object));
                continue;
            }
            Component* target = field.pick(*object, nth);
            if (!target) {
                const TypeInfo* wanted = TypeRegistry::instance().find(field.refType);
                throw SceneError(
                    ctx.file, ref.jsonPath,
                    "object \"" + path + "\" has no " +
                        (nth ? "component #" + std::to_string(nth) + " of type " : "") +
                        (wanted ? wanted->name : std::string("component of the expected type")));
            }
            field.set(ref.component, static_cast<Object*>(target));
        }
    }

    World& world_;
    SceneBatch& batch_;
    int depth_ = 0;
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
