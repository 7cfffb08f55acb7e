#include "platform/engine/state_hash.h"

#include <cstring>

#include "platform/physics/rigid_body.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace kv {
namespace {

// FNV-1a over the raw bytes of the floats.
void mix(uint64_t& hash, const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        unsigned char bytes[sizeof(float)];
        std::memcpy(bytes, &values[i], sizeof bytes);
        for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
    }
}

}  // namespace

uint64_t worldStateHash(const World& world) {
    uint64_t hash = 1469598103934665603ull;
    // Only what is in the scene: a hidden level's loose crates cannot move, and a
    // ride on one level must not depend on how another is built.
    for (const auto& object : world.objects()) {
        const auto* b = object->getComponent<RigidBody>();
        if (!b || !object->activeInHierarchy()) continue;
        const Vec3 position = b->position();
        const Quat rotation = b->rotation();
        const Vec3 velocity = b->velocity();
        const Vec3 spin = b->angularVelocity();
        const float values[] = {position.x, position.y, position.z, rotation.x, rotation.y,
                                rotation.z, rotation.w, velocity.x, velocity.y, velocity.z,
                                spin.x,     spin.y,     spin.z};
        mix(hash, values, std::size(values));
    }
    return hash;
}

std::string stateHashText(uint64_t hash) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) text[size_t(i)] = digits[hash & 15];
    return text;
}

}  // namespace kv
