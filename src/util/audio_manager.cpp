/*
 * Holds one audio object across scene loads: whichever comes first, onCreate or a lookup through
 * instance(), registers the holder and has its object kept, and a later copy destroys its own
 * object.
 */
#include "util/audio_manager.h"

#include "platform/core/current.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

kv::Ref<AudioManager> AudioManager::_instance;

KV_TYPE(AudioManager) {
    t.staticField("_instance", &AudioManager::_instance);
}

AudioManager* AudioManager::instance() {
    if (!_instance) {
        _instance = kv::world().findFirst<AudioManager>();
        if (_instance) kv::world().keepAcrossLoads(&_instance->gameObject());
    }
    return _instance.get();
}

void AudioManager::onCreate() {
    if (!_instance) {
        _instance = this;
        kv::world().keepAcrossLoads(&gameObject());
    } else if (_instance.get() != this) {
        // The identity check above spares a holder that instance() registered before its onCreate
        // ran.
        kv::world().destroy(&gameObject());
    }
}
