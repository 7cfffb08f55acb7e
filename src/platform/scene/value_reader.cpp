/*
 * Turns parsed JSON into the typed values of component fields, throwing a SceneError with the file
 * and JSON path as soon as something does not fit. value() picks the check by the field's kind and
 * leans on number(), color() and checkAssetPath() for the parts. Fields that refer to scene
 * objects go through paths() or binding() instead: these return path texts that are still to be
 * resolved. Each step into an array or object extends `at`, so the error points at the innermost
 * bad entry.
 */
#include "platform/scene/value_reader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/scene/json_file.h"
#include "platform/scene/scene_error.h"

namespace kv {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Each text completes a message that begins with "expected ". The switch has no default, so a
// compiler with switch warnings can point out a kind added without a text here.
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
        case FieldKind::assetList:
            return "an array of paths under assets/ (texts)";
        case FieldKind::binding:
            return "{\"target\": path, \"type\": type, \"operation\": name} with \"text\" or "
                   "\"int\" for an argument";
    }
    return "a value";
}

}  // namespace

// Only the names are checked: an allowed field that is missing passes, so the caller must test for
// the ones it requires and for their types.
void ValueReader::expectObject(const json& j, const std::string& at,
                               std::initializer_list<const char*> allowed) const {
    if (!j.is_object()) throw SceneError(file_, at, "expected a JSON object");
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) {
            std::string list;
            for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            throw SceneError(file_, at + "/" + key,
                             "unknown field \"" + key + "\" (expected one of: " + list + ")");
        }
    }
}

// Whole numbers pass as well as decimals, so 2 and 2.0 both serve for a float field. Vectors,
// colors and number lists come through here too and share the range check.
float ValueReader::number(const json& j, const std::string& at) const {
    if (!j.is_number()) throw SceneError(file_, at, "expected a number");
    const auto value = jsonFloat(j);
    if (!value)
        throw SceneError(file_, at, "the number " + j.dump() + " is out of a float's range");
    return *value;
}

// The size is tested before indexing because reading past the end of a const JSON array is
// undefined. The braces evaluate left to right, so the first bad component is the one reported.
Vec3 ValueReader::vec3(const json& j, const std::string& at) const {
    if (!j.is_array() || j.size() != 3)
        throw SceneError(file_, at, "expected an array of 3 numbers");
    return {number(j[0], at + "/0"), number(j[1], at + "/1"), number(j[2], at + "/2")};
}

Value ValueReader::value(const FieldInfo& field, const json& j, const std::string& at) const {
    // Builds the error without throwing it, so each case can write "throw fail()" and the message
    // always matches the field's kind.
    const auto fail = [&] { return SceneError(file_, at, "expected " + kindName(field.kind)); };
    // A maxItems of 0 means no limit. Call it only after the array test, since size() also gives a
    // count for other JSON values: a text counts as 1.
    const auto checkCount = [&] {
        if (field.maxItems && j.size() > field.maxItems)
            throw SceneError(file_, at,
                             "at most " + std::to_string(field.maxItems) + " entries, found " +
                                 std::to_string(j.size()));
    };
    // Shared by the fixed-size kinds. A wrong length fails at the field itself, a bad element at
    // its own index: the third element of "/a" is reported at "/a/2".
    const auto numbers = [&](size_t count) {
        if (!j.is_array() || j.size() != count) throw fail();
        std::vector<float> out;
        for (size_t i = 0; i < count; ++i)
            out.push_back(number(j[i], at + "/" + std::to_string(i)));
        return out;
    };
    switch (field.kind) {
        case FieldKind::boolean:
            // Strict: 0, 1 and "true" are refused.
            if (!j.is_boolean()) throw fail();
            return j.get<bool>();
        case FieldKind::integer: {
            // The JSON spelling decides: 3 is accepted, while 3.0 is stored as a floating-point
            // number and refused.
            if (!j.is_number_integer()) throw fail();
            const auto v = j.get<long long>();
            // The value is read as 64 bits first, so 3000000000 is reported here instead of being
            // changed by the cast to int.
            if (v < INT32_MIN || v > INT32_MAX)
                throw SceneError(file_, at, "a whole number out of the 32-bit range");
            return int(v);
        }
        case FieldKind::number:
            return number(j, at);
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
            // The constructor takes w first, so the file's [0, 0, 0, 1] becomes Quat(1, 0, 0, 0),
            // the identity rotation.
            return Quat(n[3], n[0], n[1], n[2]);  // files give x, y, z, w
        }
        case FieldKind::color:
            return color(j, at);
        case FieldKind::asset: {
            if (!j.is_string()) throw fail();
            const auto path = j.get<std::string>();
            // An empty text is accepted as it stands and skips the file check, so a single asset
            // field can be left without a file.
            if (!path.empty()) checkAssetPath(path, field.assetKind, at);
            return path;
        }
        // The value stays the name itself, not an index. Matching is exact, including case, and
        // both errors list the permitted names.
        case FieldKind::enumeration: {
            std::string list;
            for (const auto& n : field.enumNames) list += (list.empty() ? "" : ", ") + n;
            if (!j.is_string()) throw SceneError(file_, at, "expected one of: " + list);
            const auto text = j.get<std::string>();
            if (std::find(field.enumNames.begin(), field.enumNames.end(), text) ==
                field.enumNames.end())
                throw SceneError(file_, at, "\"" + text + "\" is not one of: " + list);
            return text;
        }
        case FieldKind::vec2List: {
            if (!j.is_array()) throw fail();
            checkCount();
            std::vector<Vec2> out;
            for (size_t i = 0; i < j.size(); ++i) {
                const auto& p = j[i];
                const std::string pAt = at + "/" + std::to_string(i);
                // Pairs are tested one by one, so a bad second number in the third pair is
                // reported at index 2, then 1, below the field's path.
                if (!p.is_array() || p.size() != 2) throw SceneError(file_, pAt, "expected [x, y]");
                out.emplace_back(number(p[0], pAt + "/0"), number(p[1], pAt + "/1"));
            }
            return out;
        }
        case FieldKind::numberList: {
            if (!j.is_array()) throw fail();
            checkCount();
            std::vector<float> out;
            for (size_t i = 0; i < j.size(); ++i)
                out.push_back(number(j[i], at + "/" + std::to_string(i)));
            return out;
        }
        case FieldKind::assetList: {
            if (!j.is_array()) throw fail();
            checkCount();
            std::vector<std::string> out;
            for (size_t i = 0; i < j.size(); ++i) {
                const std::string itemAt = at + "/" + std::to_string(i);
                if (!j[i].is_string())
                    throw SceneError(file_, itemAt, "expected a path under assets/ (text)");
                out.push_back(j[i].get<std::string>());
                // Unlike a single asset field, a list has no exception for an empty text: every
                // entry must name an existing file.
                checkAssetPath(out.back(), field.assetKind, itemAt);
            }
            return out;
        }
        // These kinds name scene objects, which cannot be looked up from the JSON alone. They end
        // in the throw below, so callers must send them to paths() or binding().
        case FieldKind::object:
        case FieldKind::component:
        case FieldKind::objectList:
        case FieldKind::binding:
            break;
    }
    throw fail();
}

// Accepts both forms of a color. Hex digits are scaled from 0..255 to 0..1, while array numbers
// are used as written.
Color ValueReader::color(const json& j, const std::string& at) const {
    const auto fail = [&] {
        return SceneError(file_, at, "expected " + kindName(FieldKind::color));
    };
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw fail();
        // Alpha starts at 255, so a color without an alpha pair is opaque.
        unsigned bytes[4] = {0, 0, 0, 255};
        // Takes one pair per pass: 7 characters give three pairs and 9 give four. "#ff8000" yields
        // 255, 128 and 0, so about 1.0, 0.5 and 0.0.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const std::string pair = s.substr(1 + i * 2, 2);
            // Tested before std::stoul, which would accept a leading space or sign and stop
            // quietly at the first character that is not a digit.
            if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) throw fail();
            bytes[i] = unsigned(std::stoul(pair, nullptr, 16));
        }
        return {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw fail();
    Color c;
    c.r = number(j[0], at + "/0");
    c.g = number(j[1], at + "/1");
    c.b = number(j[2], at + "/2");
    // With three numbers, alpha keeps the default that Color gives it.
    if (j.size() == 4) c.a = number(j[3], at + "/3");
    return c;
}

// Gives the object paths of a reference field as text, in file order, without looking them up. A
// single reference yields one path, or none for null.
std::vector<std::string> ValueReader::paths(const FieldInfo& field, const json& j,
                                            const std::string& at) const {
    std::vector<std::string> paths;
    // Null is refused here, both for the list and for an entry; an empty list is written as [].
    if (field.kind == FieldKind::objectList) {
        if (!j.is_array()) throw SceneError(file_, at, "expected " + kindName(field.kind));
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_string())
                throw SceneError(file_, at + "/" + std::to_string(i), "expected an object path");
            paths.push_back(j[i].get<std::string>());
        }
    } else if (j.is_null()) {
        // An explicit null leaves the reference unset.
    } else {
        if (!j.is_string()) throw SceneError(file_, at, "expected " + kindName(field.kind));
        paths.push_back(j.get<std::string>());
    }
    return paths;
}

// A button's call of a named operation; the target is resolved with the other references.
std::string ValueReader::binding(const json& j, const std::string& at,
                                 OperationBinding& binding) const {
    // Fills `binding` step by step and returns the target path. When it throws, `binding` may be
    // partly filled, so the caller must not use it.
    expectObject(j, at, {"target", "type", "operation", "text", "int"});
    // Later lines read these keys without testing again. The contains() test comes first because
    // indexing a const JSON object with an absent key is undefined.
    for (const char* key : {"target", "type", "operation"})
        if (!j.contains(key) || !j[key].is_string())
            throw SceneError(file_, at + "/" + key,
                             std::string("expected the binding's ") + key + " (text)");
    binding.type = j["type"].get<std::string>();
    binding.operation = j["operation"].get<std::string>();
    // Type and operation are looked up at load, so a misspelled name fails with its JSON path and
    // not when the button is pressed.
    const TypeInfo* type = TypeRegistry::instance().find(binding.type);
    if (!type)
        throw SceneError(file_, at + "/type", "unknown component type \"" + binding.type + "\"");
    const OperationInfo* op = type->operation(binding.operation);
    if (!op)
        throw SceneError(
            file_, at + "/operation",
            "type " + binding.type + " has no operation \"" + binding.operation + "\"");
    if (j.contains("text") && j.contains("int"))
        throw SceneError(file_, at, "give \"text\" or \"int\", not both");
    // The key present decides the argument kind. Having ruled out both at once above, the order of
    // the tests does not matter.
    const OpArgKind given = j.contains("text")  ? OpArgKind::text
                            : j.contains("int") ? OpArgKind::integer
                                                : OpArgKind::none;
    if (given != op->arg) {
        // Indexed by the value of OpArgKind, so the texts must stay in the order of its
        // enumerators: none, text, integer.
        static const char* names[] = {"no argument", "a \"text\" argument", "an \"int\" argument"};
        throw SceneError(file_, at,
                         binding.type + "." + binding.operation + " takes " + names[int(op->arg)] +
                             ", the binding gives " + names[int(given)]);
    }
    if (given == OpArgKind::text) {
        if (!j["text"].is_string()) throw SceneError(file_, at + "/text", "expected a text");
        binding.argument = j["text"].get<std::string>();
    } else if (given == OpArgKind::integer) {
        if (!j["int"].is_number_integer())
            throw SceneError(file_, at + "/int", "expected a whole number");
        binding.argument = j["int"].get<int>();
    }
    return j["target"].get<std::string>();
}

// Checks run from form to disk: the path must stay inside the root, have the extension for its
// kind, then exist as a regular file. A directory does not count.
void ValueReader::checkAssetPath(const std::string& path, AssetKind kind,
                                 const std::string& at) const {
    const fs::path p(path);
    // A backslash separates folders on Windows but is an ordinary character elsewhere, so refusing
    // it keeps a path's meaning the same on each platform.
    bool escapes = p.is_absolute() || path.find('\\') != std::string::npos;
    // Compares whole path parts: "a/../b.png" is refused, while "a..b.png" passes.
    for (const auto& part : p) escapes = escapes || part == "..";
    if (escapes)
        throw SceneError(file_, at,
                         "asset \"" + path + "\" must be a relative path inside assets/");
    // An empty list accepts any extension. Every AssetKind needs an entry, because at() below
    // throws std::out_of_range for a missing one. The comparison is case-sensitive, so ".PNG" is
    // refused for a texture.
    static const std::map<AssetKind, std::vector<std::string>> extensions = {
        {AssetKind::texture, {".png"}}, {AssetKind::sound, {".wav"}}, {AssetKind::font, {".ttf"}},
        {AssetKind::templ, {".json"}},  {AssetKind::any, {}},
    };
    const auto& allowed = extensions.at(kind);
    if (!allowed.empty() &&
        std::find(allowed.begin(), allowed.end(), p.extension().string()) == allowed.end())
        throw SceneError(file_, at,
                         "asset \"" + path + "\" should be a " + allowed.front() + " file");
    if (!fs::is_regular_file(fs::path(assetsRoot_) / p))
        throw SceneError(file_, at, "asset \"" + path + "\" not found under " + assetsRoot_);
}

}  // namespace kv
