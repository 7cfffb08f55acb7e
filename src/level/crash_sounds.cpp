/*
 * Adds a new sound source at each call, so several crash clips can sound together.
 */
#include "level/crash_sounds.h"

namespace korvane::level {

kv::Ref<kv::SoundSource> addCrashSound(kv::GameObject& object, const kv::SoundAsset& clip) {
    auto* source = object.addComponent<kv::SoundSource>();
    source->playOnCreate = false;
    source->clip = clip;
    return source;
}

}  // namespace korvane::level
