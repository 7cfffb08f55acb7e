/*
 * Finds a component's registered type from its dynamic C++ type and passes enabled changes on to
 * the world.
 */
#include "platform/scene/component.h"

#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace kv {

const TypeInfo& Component::typeInfo() const {
    const TypeInfo* info = TypeRegistry::instance().find(std::type_index(typeid(*this)));
    if (!info)
        throw std::logic_error(std::string("component type not registered: ") +
                               typeid(*this).name());
    return *info;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner, or while the owner is not live, only the flag changes and the world is not
    // told.
    if (owner_ && owner_->world().isLive(owner_)) owner_->world().activationChanged(owner_);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !owner_->destroyed();
}

// Does its own lookup because typeInfo() throws for an unregistered type; here that reads
// "component", and a missing owner "?".
std::string Component::describe() const {
    const TypeInfo* info = TypeRegistry::instance().find(std::type_index(typeid(*this)));
    return (owner_ ? owner_->path() : std::string("?")) + ":" + (info ? info->name : "component");
}

}  // namespace kv
