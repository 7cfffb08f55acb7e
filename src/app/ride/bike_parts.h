// The moving parts of the player's bike and rider: the objects under the bike's root (tagged
// "Motor") that carry a rigid body, each named by its path under the root ("Rider/Hips"). What
// the pose tracks sample and the ghost poses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv {

class GameObject;
class World;

// The bike of the level scene, none in other scenes.
GameObject* findBike(const World& world);
// Depth first, in the order of the bike's template.
std::vector<GameObject*> bikeParts(const GameObject& bike);
std::string partPath(const GameObject& bike, const GameObject& part);
// Null when the bike has no object at `path`.
GameObject* partAt(const GameObject& bike, std::string_view path);

}  // namespace kv
