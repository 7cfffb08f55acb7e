/*
 * Keeps the table of registered types and turns field values into text. registerType passes each
 * type to add() and then fills in its fields and operations through the returned reference. Later
 * lookups scan in registration order and return null when nothing matches, so callers must check.
 * valueToText needs no registry: it works on the Value that a field's get returns.
 */
#include "platform/scene/reflection.h"

#include <fmt/format.h>

namespace kv {

// The pointer aims into the fields vector, so it holds only while no further field is added to
// this type.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const FieldInfo* TypeInfo::staticField(std::string_view fieldName) const {
    for (const auto& f : statics)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view opName) const {
    for (const auto& o : operations)
        if (o.name == opName) return &o;
    return nullptr;
}

// Built on first call, so KV_TYPE registrations in different source files work in whatever order
// their statics are initialized.
TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

// Matches the exact C++ type: asking for a base class does not find a type derived from it.
const TypeInfo* TypeRegistry::find(std::type_index type) const {
    for (const auto& t : types_)
        if (t->cppType == type) return t.get();
    return nullptr;
}

TypeInfo& TypeRegistry::add(TypeInfo info) {
    if (find(info.name)) throw std::logic_error("type registered twice: " + info.name);
    // Each TypeInfo has its own allocation, so references and pointers handed out earlier survive
    // growth of types_.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    return *types_.back();
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

void TypeRegistry::resetClassFields() const {
    for (const auto& type : types_)
        for (const FieldInfo& field : type->statics) field.reset();
}

namespace {

std::string number(float v) {
    // The shortest text that reads back as the same float: 0.1f gives "0.1", where std::to_string
    // would give "0.100000".
    return fmt::format("{}", v);
}

std::string objectText(const Object* o) {
    return o ? o->describe() : "none";
}

}  // namespace

std::string valueToText(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return number(f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Vec2& v) const { return fmt::format("{} {}", v.x, v.y); }
        std::string operator()(const Vec3& v) const {
            return fmt::format("{} {} {}", v.x, v.y, v.z);
        }
        std::string operator()(const Quat& q) const {
            return fmt::format("{} {} {} {}", q.x, q.y, q.z, q.w);
        }
        std::string operator()(const Color& c) const {
            return fmt::format("{} {} {} {}", c.r, c.g, c.b, c.a);
        }
        // Without this overload a pointer would convert to bool and print as "true".
        std::string operator()(Object* o) const { return objectText(o); }
        std::string operator()(const std::vector<Object*>& list) const {
            std::string out;
            // A null entry keeps its place in the list, as in "Canvas, none".
            for (const Object* o : list) out += (out.empty() ? "" : ", ") + objectText(o);
            return out;
        }
        std::string operator()(const std::vector<Vec2>& list) const {
            std::string out;
            for (const Vec2& v : list)
                out += (out.empty() ? "" : ", ") + fmt::format("{} {}", v.x, v.y);
            return out;
        }
        std::string operator()(const std::vector<float>& list) const {
            std::string out;
            for (float v : list) out += (out.empty() ? "" : ", ") + number(v);
            return out;
        }
        std::string operator()(const std::vector<std::string>& list) const {
            std::string out;
            for (const std::string& item : list) out += (out.empty() ? "" : ", ") + item;
            return out;
        }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace kv
