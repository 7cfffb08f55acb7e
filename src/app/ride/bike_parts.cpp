#include "app/ride/bike_parts.h"

#include "platform/physics/rigid_body.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace kv {
namespace {

void collectParts(const GameObject& object, std::vector<GameObject*>& parts) {
    for (GameObject* child : object.children()) {
        if (child->getComponent<RigidBody>()) parts.push_back(child);
        collectParts(*child, parts);
    }
}

}  // namespace

GameObject* findBike(const World& world) {
    return world.findWithTag("Motor");
}

std::vector<GameObject*> bikeParts(const GameObject& bike) {
    std::vector<GameObject*> parts;
    collectParts(bike, parts);
    return parts;
}

std::string partPath(const GameObject& bike, const GameObject& part) {
    std::string path = part.name();
    for (const GameObject* up = part.parent(); up && up != &bike; up = up->parent())
        path = up->name() + "/" + path;
    return path;
}

GameObject* partAt(const GameObject& bike, std::string_view path) {
    const GameObject* from = &bike;
    for (;;) {
        const size_t slash = path.find('/');
        GameObject* at = from->findChild(path.substr(0, slash));
        if (!at || slash == std::string_view::npos) return at;
        from = at;
        path = path.substr(slash + 1);
    }
}

}  // namespace kv
