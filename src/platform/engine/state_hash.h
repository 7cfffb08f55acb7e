// A fingerprint of the physics state: every rigid body in the scene (active), its position,
// rotation, velocity and angular velocity, bit for bit, in creation order. Two runs that stepped
// alike give the same value; the smallest difference anywhere gives another.
#pragma once

#include <cstdint>
#include <string>

namespace kv {

class World;

uint64_t worldStateHash(const World& world);

// The hash as 16 hexadecimal digits, as the ride files and the replay's report write it.
std::string stateHashText(uint64_t hash);

}  // namespace kv
