/*
 * Moves the listener first, then syncs the active sources, and updates the backend last.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio.h"
#include "platform/audio/sound_source.h"
#include "platform/core/game_time.h"
#include "platform/scene/world.h"

namespace kv {

void AudioSystem::render() {
    if (const GameObject* camera = world().findWithTag("MainCamera"))
        audio().setListener(camera->position(), camera->rotation());
    for (SoundSource* source : SoundSource::active()) source->sync();
    // Unscaled time keeps the backend's clock running when the game's time scale is 0.
    audio().update(time().unscaledDelta);
}

}  // namespace kv
