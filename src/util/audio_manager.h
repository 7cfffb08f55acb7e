// The audio holder: keeps its scene object, with whatever the scene put on it
// (background sound, for example), alive across scene loads, and makes sure only
// one such object exists in a run. A later scene that carries its own copy loses
// the copy.
#pragma once

#include "platform/scene/behaviour.h"

class AudioManager : public kv::Behaviour {
  public:
    // The surviving holder; looked up among the live objects when none registered yet.
    static AudioManager* instance();
    static kv::Ref<AudioManager> _instance;  // the holder once found or created

    void onCreate() override;
};
