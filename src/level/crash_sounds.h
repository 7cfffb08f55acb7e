// The three sound sources a referee of the rider's body plays at a crash, made
// on its own object at set-up.
#pragma once

#include "platform/audio/sound_source.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reflection.h"

namespace korvane::level {

// A sound source on `object` that waits to be played, with linear roll-off.
kv::Ref<kv::SoundSource> addCrashSound(kv::GameObject& object, const kv::SoundAsset& clip);

}  // namespace korvane::level
