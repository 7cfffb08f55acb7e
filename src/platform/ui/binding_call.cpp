/*
 * Carries out a call that is stored as names, one lookup at a time: live target, registered type,
 * operation, argument kind, then the component on the target. The first step that fails ends the
 * call through reportOnce(). A std::exception thrown by the operation goes into the same report
 * instead of reaching the caller.
 */
#include "platform/ui/binding_call.h"

#include <set>
#include <utility>

#include "platform/core/log.h"

namespace kv::ui {
namespace {

// Each site reports each problem once: a broken button pressed every frame logs one line.
void reportOnce(const std::string& site, const OperationBinding& binding, const std::string& why) {
    static std::set<std::pair<std::string, std::string>> reported;
    // The reason is part of the key, so one site can still log a second, different problem. The
    // set lasts as long as the process: a problem that goes away and comes back stays silent.
    if (!reported.emplace(site, why).second) return;
    log(LogLevel::error, "{}: cannot call {}: {}", site, binding.describe(), why);
}

OpArgKind kindOf(const OpArg& argument) {
    if (std::holds_alternative<std::string>(argument)) return OpArgKind::text;
    if (std::holds_alternative<int>(argument)) return OpArgKind::integer;
    return OpArgKind::none;
}

Component* componentOfType(const GameObject& object, const TypeInfo& type) {
    for (const auto& c : object.components()) {
        const Component& component = *c;
        // Compares the exact dynamic type, so a component of a class derived from the bound one
        // does not match.
        if (std::type_index(typeid(component)) == type.cppType) return c.get();
    }
    return nullptr;
}

}  // namespace

void callBinding(const OperationBinding& binding, const std::string& site) {
    if (binding.empty()) return;
    GameObject* target = binding.target.get();
    if (!target || target->destroyed())
        return reportOnce(site, binding, "the target object is gone");
    const TypeInfo* type = TypeRegistry::instance().find(binding.type);
    if (!type) return reportOnce(site, binding, "no component type \"" + binding.type + "\"");
    const OperationInfo* op = type->operation(binding.operation);
    if (!op)
        return reportOnce(site, binding,
                          binding.type + " has no operation \"" + binding.operation + "\"");
    if (op->arg != kindOf(binding.argument))
        return reportOnce(site, binding, "the argument does not match the operation's");
    Component* component = componentOfType(*target, *type);
    if (!component) return reportOnce(site, binding, "the target has no " + binding.type);
    try {
        op->call(*component, binding.argument);
    } catch (const std::exception& e) {
        // Like a behaviour's entry point: the rest of the handler is skipped, the game goes on.
        reportOnce(site, binding, e.what());
    }
}

}  // namespace kv::ui
