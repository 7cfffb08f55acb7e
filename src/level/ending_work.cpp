#include "level/ending_work.h"

#include "platform/core/current.h"
#include "platform/scene/world.h"

KV_TYPE(EndingWork) {
    t.field("Fire", &EndingWork::Fire);
}

void EndingWork::setUp() {
    Fire.clear();
    for (kv::GameObject* torch : kv::world().findAllWithTag("EndTorch")) Fire.emplace_back(torch);
}

// Any collider, rider or bike part alike; a second entry changes nothing visible.
void EndingWork::onTriggerEntry(kv::Collider& /*other*/) {
    for (const auto& torch : Fire) {
        torch->setActive(true);
        for (kv::GameObject* flame : torch->children()) flame->setActive(true);
    }
}
