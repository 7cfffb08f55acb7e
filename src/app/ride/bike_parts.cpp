/*
 * Finds the bike by its tag, lists the objects below it that have a rigid body, and turns such an
 * object into a path of names and back.
 */
#include "app/ride/bike_parts.h"

#include "platform/physics/rigid_body.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace korvane {
namespace {

void collectParts(const kv::GameObject& object, std::vector<kv::GameObject*>& parts) {
    for (kv::GameObject* child : object.children()) {
        if (child->getComponent<kv::RigidBody>()) parts.push_back(child);
        // Goes below a child without a body too, so a body under a plain grouping object is still
        // found.
        collectParts(*child, parts);
    }
}

}  // namespace

kv::GameObject* findBike(const kv::World& world) {
    return world.findWithTag("Motor");
}

std::vector<kv::GameObject*> bikeParts(const kv::GameObject& bike) {
    std::vector<kv::GameObject*> parts;
    collectParts(bike, parts);
    return parts;
}

std::string partPath(const kv::GameObject& bike, const kv::GameObject& part) {
    std::string path = part.name();
    // Stops short of the bike, whose own name is left out: Hips under Rider gives "Rider/Hips".
    for (const kv::GameObject* up = part.parent(); up && up != &bike; up = up->parent())
        path = up->name() + "/" + path;
    return path;
}

kv::GameObject* partAt(const kv::GameObject& bike, std::string_view path) {
    const kv::GameObject* from = &bike;
    for (;;) {
        const size_t slash = path.find('/');
        // Without a slash the substr takes all that is left, the last name of the path.
        kv::GameObject* at = from->findChild(path.substr(0, slash));
        if (!at || slash == std::string_view::npos) return at;
        from = at;
        path = path.substr(slash + 1);
    }
}

}  // namespace korvane
