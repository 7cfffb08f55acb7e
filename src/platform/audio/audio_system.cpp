#include "platform/audio/audio_system.h"

#include "platform/audio.h"
#include "platform/audio/sound_source.h"

namespace kv {

void AudioSystem::render() {
    if (const GameObject* camera = world().findWithTag("MainCamera"))
        audio().setListener(camera->position(), camera->rotation());
    for (SoundSource* source : SoundSource::active()) source->sync();
    audio().update(time().unscaledDelta);
}

}  // namespace kv
