// The reflection registry: component and behaviour types by name, their
// scene-configurable fields (name, kind, default), their class-wide fields (name,
// kind, and the value each had at program start) and their operations callable
// by name with no argument, a text or an integer.
//
// Scene files set fields through it, delayed calls and UI buttons name
// operations through it, and the automation scripts read fields through it.
//
//   KV_TYPE(SmoothFollow) {
//       t.field("distance", &SmoothFollow::distance);
//       t.field("target", &SmoothFollow::target);
//       t.op("SetPlayerAsTarget", &SmoothFollow::SetPlayerAsTarget);
//   }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace kv {

enum class FieldKind {
    boolean,
    integer,
    number,
    text,
    vec2,
    vec3,
    quat,
    color,
    object,       // Ref<GameObject>: an object path in files
    component,    // Ref<T>: an object path (optionally "path#n"); the n-th T on it
    asset,        // a file under assets/
    enumeration,  // a text from a fixed list
    objectList,   // std::vector<Ref<GameObject>>
    vec2List,     // std::vector<Vec2>
    numberList,   // std::vector<float>
    assetList,    // std::vector<Asset<K>>: files under assets/, all of one kind
    binding,  // OperationBinding: {"target": path, "type": T, "operation": op, "text"|"int": arg}
};

enum class AssetKind { texture, sound, font, templ, any };

// A path relative to assets/, checked by the loader ("textures/bike.png").
template <AssetKind K>
struct Asset {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const Asset&) const = default;
};
using TextureAsset = Asset<AssetKind::texture>;
using SoundAsset = Asset<AssetKind::sound>;
using FontAsset = Asset<AssetKind::font>;
using TemplateAsset = Asset<AssetKind::templ>;

using Value = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Quat, Color,
                           Object*, std::vector<Object*>, std::vector<Vec2>, std::vector<float>,
                           std::vector<std::string>>;

// Text form of a value, as scripts and error messages show it.
std::string valueToText(const Value& value);

struct OperationBinding;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::integer;
    AssetKind assetKind = AssetKind::any;
    std::type_index refType = typeid(void);  // component refs: the referenced C++ type
    std::vector<std::string> enumNames;      // enumerations
    bool isStatic = false;                   // class-wide: the instance argument is ignored
    size_t maxItems = 0;                     // lists: the most entries a file may give, 0 for any
    std::function<void(Component*, const Value&)> set;
    std::function<Value(const Component*)> get;
    // Component refs: the nth component of the field's type on an object, or null.
    std::function<Component*(GameObject&, int)> pick;
    // Bindings: the member itself, which the loader fills (get() gives its text form).
    std::function<OperationBinding*(Component*)> binding;
    // Class-wide fields: puts the field back to the value it had at program start.
    std::function<void()> reset;
};

using OpArg = std::variant<std::monostate, std::string, int>;
enum class OpArgKind { none, text, integer };

struct OperationInfo {
    std::string name;
    OpArgKind arg = OpArgKind::none;
    std::function<void(Component&, const OpArg&)> call;
};

// A call of a named operation of a component on a scene object, as UI buttons hold them.
// In scene files: {"target": "Canvas", "type": "GUIController", "operation": "OnButtonPress",
// "text": "Restart"}; "int": 12 for an integer argument, neither for none.
struct OperationBinding {
    Ref<GameObject> target;
    std::string type;       // a registered component type on the target object
    std::string operation;  // an operation of that type
    OpArg argument;

    bool empty() const { return operation.empty(); }
    // "Canvas GUIController.OnButtonPress(Restart)"
    std::string describe() const {
        std::string arg;
        if (const auto* text = std::get_if<std::string>(&argument)) arg = *text;
        if (const auto* number = std::get_if<int>(&argument)) arg = std::to_string(*number);
        return (target ? target->path() : std::string("none")) + " " + type + "." + operation +
               "(" + arg + ")";
    }
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    bool isBehaviour = false;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;   // instance fields, in declaration order
    std::vector<FieldInfo> statics;  // class-wide fields
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view fieldName) const;
    const FieldInfo* staticField(std::string_view fieldName) const;
    const OperationInfo* operation(std::string_view opName) const;
};

class TypeRegistry {
  public:
    static TypeRegistry& instance();
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    TypeInfo& add(TypeInfo info);
    std::vector<const TypeInfo*> all() const;
    // Every class-wide field of every type back to its value at program start, so what runs
    // next finds them as a fresh run does.
    void resetClassFields() const;

  private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

// How a C++ member type maps to a field kind and a Value.
template <class F>
struct FieldCodec;

#define KV_SIMPLE_CODEC(Type, Kind)                                         \
    template <>                                                             \
    struct FieldCodec<Type> {                                               \
        static constexpr FieldKind kind = FieldKind::Kind;                  \
        static Value get(const Type& v) { return v; }                       \
        static void set(Type& f, const Value& v) { f = std::get<Type>(v); } \
    };
KV_SIMPLE_CODEC(bool, boolean)
KV_SIMPLE_CODEC(int, integer)
KV_SIMPLE_CODEC(float, number)
KV_SIMPLE_CODEC(std::string, text)
KV_SIMPLE_CODEC(Vec2, vec2)
KV_SIMPLE_CODEC(Vec3, vec3)
KV_SIMPLE_CODEC(Quat, quat)
KV_SIMPLE_CODEC(Color, color)
KV_SIMPLE_CODEC(std::vector<Vec2>, vec2List)
KV_SIMPLE_CODEC(std::vector<float>, numberList)
#undef KV_SIMPLE_CODEC

template <>
struct FieldCodec<OperationBinding> {
    static constexpr FieldKind kind = FieldKind::binding;
    static Value get(const OperationBinding& v) { return v.describe(); }
    static void set(OperationBinding&, const Value&) {
        throw std::logic_error("a binding is filled through FieldInfo::binding, not from a value");
    }
};

template <AssetKind K>
struct FieldCodec<Asset<K>> {
    static constexpr FieldKind kind = FieldKind::asset;
    static constexpr AssetKind assetKind = K;
    static Value get(const Asset<K>& v) { return v.path; }
    static void set(Asset<K>& f, const Value& v) { f.path = std::get<std::string>(v); }
};

template <AssetKind K>
struct FieldCodec<std::vector<Asset<K>>> {
    static constexpr FieldKind kind = FieldKind::assetList;
    static constexpr AssetKind assetKind = K;
    static Value get(const std::vector<Asset<K>>& v) {
        std::vector<std::string> out;
        for (const auto& a : v) out.push_back(a.path);
        return out;
    }
    static void set(std::vector<Asset<K>>& f, const Value& v) {
        f.clear();
        for (const auto& path : std::get<std::vector<std::string>>(v)) f.push_back({path});
    }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr FieldKind kind = FieldKind::object;
    static Value get(const Ref<GameObject>& v) { return static_cast<Object*>(v.get()); }
    static void set(Ref<GameObject>& f, const Value& v) {
        f = dynamic_cast<GameObject*>(std::get<Object*>(v));
    }
};

template <>
struct FieldCodec<std::vector<Ref<GameObject>>> {
    static constexpr FieldKind kind = FieldKind::objectList;
    static Value get(const std::vector<Ref<GameObject>>& v) {
        std::vector<Object*> out;
        for (const auto& r : v) out.push_back(r.get());
        return out;
    }
    static void set(std::vector<Ref<GameObject>>& f, const Value& v) {
        f.clear();
        for (Object* o : std::get<std::vector<Object*>>(v))
            f.emplace_back(dynamic_cast<GameObject*>(o));
    }
};

template <class T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
    static constexpr FieldKind kind = FieldKind::component;
    using Target = T;
    static Value get(const Ref<T>& v) { return static_cast<Object*>(v.get()); }
    static void set(Ref<T>& f, const Value& v) { f = dynamic_cast<T*>(std::get<Object*>(v)); }
    static Component* pick(GameObject& object, int nth) {
        for (const auto& c : object.components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && nth-- == 0) return t;
        return nullptr;
    }
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        using Codec = FieldCodec<F>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Codec::kind;
        f.set = [member](Component* c, const Value& v) {
            Codec::set(static_cast<T*>(c)->*member, v);
        };
        f.get = [member](const Component* c) {
            return Codec::get(static_cast<const T*>(c)->*member);
        };
        describeKind<F>(f);
        if constexpr (Codec::kind == FieldKind::binding)
            f.binding = [member](Component* c) { return &(static_cast<T*>(c)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Caps the list field declared last: more entries in a file are refused when it is read.
    TypeBuilder& atMost(size_t count) {
        info_.fields.back().maxItems = count;
        return *this;
    }

    // An enum class member stored in files by name; names[i] is value i.
    template <class E>
    requires std::is_enum_v<E> TypeBuilder& field(std::string name, E T::*member,
                                                  std::vector<std::string> names) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKind::enumeration;
        f.enumNames = names;
        f.set = [member, names](Component* c, const Value& v) {
            const auto& text = std::get<std::string>(v);
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == text) static_cast<T*>(c)->*member = static_cast<E>(i);
        };
        f.get = [member, names](const Component* c) -> Value {
            return names.at(static_cast<size_t>(static_cast<const T*>(c)->*member));
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A class-wide field (a static member), readable and writable by scripts. Registered at
    // program start, so its value now is the one TypeRegistry::resetClassFields() puts back:
    // define the member above the type's registration in its file.
    template <class F>
    TypeBuilder& staticField(std::string name, F* variable) {
        using Codec = FieldCodec<F>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Codec::kind;
        f.isStatic = true;
        f.set = [variable](Component*, const Value& v) { Codec::set(*variable, v); };
        f.get = [variable](const Component*) { return Codec::get(*variable); };
        f.reset = [variable, start = *variable] { *variable = start; };
        describeKind<F>(f);
        info_.statics.push_back(std::move(f));
        return *this;
    }

    TypeBuilder& op(std::string name, void (T::*fn)()) {
        info_.operations.push_back(
            {std::move(name), OpArgKind::none,
             [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(std::string)) {
        info_.operations.push_back(
            {std::move(name), OpArgKind::text, [fn](Component& c, const OpArg& a) {
                 (static_cast<T&>(c).*fn)(std::get<std::string>(a));
             }});
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(int)) {
        info_.operations.push_back(
            {std::move(name), OpArgKind::integer,
             [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); }});
        return *this;
    }

  private:
    template <class F>
    static void describeKind(FieldInfo& f) {
        if constexpr (FieldCodec<F>::kind == FieldKind::component) {
            f.pick = &FieldCodec<F>::pick;
            f.refType = typeid(typename FieldCodec<F>::Target);
        }
        if constexpr (FieldCodec<F>::kind == FieldKind::asset ||
                      FieldCodec<F>::kind == FieldKind::assetList)
            f.assetKind = FieldCodec<F>::assetKind;
    }
    TypeInfo& info_;
};

template <class T>
bool registerType(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    TypeInfo info;
    info.name = name;
    info.cppType = typeid(T);
    info.create = [] { return std::make_unique<T>(); };
    info.isBehaviour = std::is_base_of_v<Behaviour, T>;
    TypeInfo& added = TypeRegistry::instance().add(std::move(info));
    TypeBuilder<T> builder(added);
    reflect(builder);
    return true;
}

// Registers a type with the reflection registry at program start.
#define KV_TYPE(T)                                        \
    static void kvReflect_##T(::kv::TypeBuilder<T>& t);   \
    [[maybe_unused]] static const bool kvRegistered_##T = \
        ::kv::registerType<T>(#T, &kvReflect_##T);        \
    static void kvReflect_##T([[maybe_unused]] ::kv::TypeBuilder<T>& t)

}  // namespace kv
