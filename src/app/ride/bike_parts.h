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
}  // namespace kv

namespace korvane {

// The bike of the level scene, none in other scenes.
kv::GameObject* findBike(const kv::World& world);
// Depth first, in the order of the bike's template.
std::vector<kv::GameObject*> bikeParts(const kv::GameObject& bike);
std::string partPath(const kv::GameObject& bike, const kv::GameObject& part);
// Null when the bike has no object at `path`.
kv::GameObject* partAt(const kv::GameObject& bike, std::string_view path);

}  // namespace korvane
