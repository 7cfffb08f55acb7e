/*
 * Gathers the references of one file while its objects are built, then turns their paths into
 * pointers once the whole file exists. The add methods only store what was read; reachesInto can
 * be asked in between, and resolve walks the objects, fills the binding targets first and the
 * component fields after them. Pointers to components, fields and bindings are held until then, so
 * those must stay where they are between collecting and resolving.
 */
#include "platform/scene/reference_resolver.h"

#include <charconv>
#include <limits>

#include "platform/scene/reflection.h"
#include "platform/scene/scene_error.h"

namespace kv {

void ReferenceResolver::add(Component* component, const FieldInfo& field,
                            std::vector<std::string> paths, std::string at) {
    refs_.push_back({component, &field, std::move(paths), std::move(at)});
}

void ReferenceResolver::addBinding(OperationBinding& binding, std::string targetPath,
                                   std::string at) {
    // The type is looked up now, so the binding's type name must be filled in before this call;
    // resolve dereferences the result without a null check.
    bindings_.push_back({&binding, TypeRegistry::instance().find(binding.type),
                         std::move(targetPath), std::move(at)});
}

// Walks the path one name at a time: for "Canvas/Menu" the first pass finds the root "Canvas", the
// second its child "Menu". Among roots of the same name the first wins.
GameObject* ReferenceResolver::resolvePath(const std::vector<GameObject*>& roots,
                                           const std::string& path, const std::string& at) const {
    size_t start = 0;
    GameObject* current = nullptr;
    // With <= a path ending in '/' gets one more pass that looks for an empty name, instead of
    // being taken for its parent.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        GameObject* next = nullptr;
        if (!current) {
            for (GameObject* root : roots)
                if (root->name() == part) {
                    next = root;
                    break;
                }
        } else {
            next = current->findChild(part);
        }
        if (!next) throw SceneError(file_, at, "no object \"" + path + "\" in this file");
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current;
}

// The '/' after the prefix is required so that "Canvas" does not match "Canvas2/Button". A binding
// to the object itself counts, because resolve inspects that object's components.
bool ReferenceResolver::reachesInto(const std::string& path) const {
    const auto below = [&](const std::string& named) {
        return named.size() > path.size() && named.compare(0, path.size(), path) == 0 &&
               named[path.size()] == '/';
    };
    for (const PendingBinding& b : bindings_)
        if (b.path == path || below(b.path)) return true;
    for (const PendingRef& ref : refs_)
        for (const std::string& named : ref.paths) {
            const bool ofComponent = ref.field->kind == FieldKind::component;
            if (below(named) || (ofComponent && named.substr(0, named.find('#')) == path))
                return true;
        }
    return false;
}

void ReferenceResolver::resolve(const std::vector<GameObject*>& roots) const {
    for (const PendingBinding& b : bindings_) {
        GameObject* target = resolvePath(roots, b.path, b.jsonPath);
        bool hasType = false;
        for (const auto& c : target->components()) {
            const Component& component = *c;
            // The exact type is compared, so a component derived from the named type does not
            // count here; pick, used for fields below, casts and does accept one.
            hasType = hasType || std::type_index(typeid(component)) == b.type->cppType;
        }
        if (!hasType)
            throw SceneError(file_, b.jsonPath, "object \"" + b.path + "\" has no " + b.type->name);
        b.binding->target = target;
    }
    for (const PendingRef& ref : refs_) {
        const FieldInfo& field = *ref.field;
        // Each entry is reported under its own index, and an empty list is still set, which clears
        // the field.
        if (field.kind == FieldKind::objectList) {
            std::vector<Object*> objects;
            for (size_t i = 0; i < ref.paths.size(); ++i)
                objects.push_back(
                    resolvePath(roots, ref.paths[i], ref.jsonPath + "/" + std::to_string(i)));
            field.set(ref.component, objects);
            continue;
        }
        if (ref.paths.empty()) continue;
        std::string path = ref.paths.front();
        int nth = 0;
        // In "Bike/Wheel#1" the path becomes "Bike/Wheel" and nth becomes 1, the second matching
        // component. The end check refuses "1x", and from_chars itself reports a number too large
        // for int.
        if (const size_t hash = path.find('#');
            hash != std::string::npos && field.kind == FieldKind::component) {
            const std::string index = path.substr(hash + 1);
            const auto [end, error] =
                std::from_chars(index.data(), index.data() + index.size(), nth);
            if (index.empty() || error != std::errc() || end != index.data() + index.size() ||
                nth < 0)
                throw SceneError(file_, ref.jsonPath,
                                 "expected a component number from 0 to " +
                                     std::to_string(std::numeric_limits<int>::max()) +
                                     " after '#', found \"" + index + "\"");
            path = path.substr(0, hash);
        }
        GameObject* object = resolvePath(roots, path, ref.jsonPath);
        if (field.kind == FieldKind::object) {
            field.set(ref.component, static_cast<Object*>(object));
            continue;
        }
        Component* target = field.pick(*object, nth);
        if (!target) {
            const TypeInfo* wanted = TypeRegistry::instance().find(field.refType);
            throw SceneError(
                file_, ref.jsonPath,
                "object \"" + path + "\" has no " +
                    (nth ? "component #" + std::to_string(nth) + " of type " : "") +
                    (wanted ? wanted->name : std::string("component of the expected type")));
        }
        field.set(ref.component, static_cast<Object*>(target));
    }
}

}  // namespace kv
