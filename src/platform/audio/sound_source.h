// A sound on a scene object: a clip with pitch, volume, looping and linear
// roll-off from the listener (see VoiceSettings in platform/audio/audio.h).
//
//   {"type": "SoundSource", "clip": "sounds/engine.wav", "loop": true, "pitch": 1,
//    "volume": 0.8, "playOnCreate": false, "minDistance": 2, "maxDistance": 60}
//
// playOnCreate plays the clip each time the source becomes active. A source
// stops when its object is hidden or destroyed, and plays nothing while hidden.
// A source that pausesWithGame ("pausesWithGame": true, the motor) is silent
// while the game stands still: paused, or held behind a full-screen advert.
// Its voice follows the object's position and the fields below each frame
// (AudioSystem), so game code may set them directly; setPitch and setVolume
// apply at once.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/reflection.h"

namespace kv {

class SoundSource : public Component {
  public:
    SoundAsset clip;
    float pitch = 1;
    float volume = 1;
    bool loop = false;
    bool playOnCreate = false;
    bool spatial = true;
    float minDistance = 1;
    float maxDistance = 500;
    bool pausesWithGame = false;

    void play();
    void stop();
    bool isPlaying() const;
    void setPitch(float newPitch);
    void setVolume(float newVolume);
    // The volume the voice plays at now: `volume`, or 0 while it pauses with the game.
    float audibleVolume() const;

    // Pushes the object's position and the fields to the voice (once per frame).
    void sync();
    // Every active source, in activation order.
    static const std::vector<SoundSource*>& active();

  protected:
    void onActivated() override;
    void onDeactivated() override;
    void onDestroying() override;

  private:
    VoiceSettings settings() const;
    std::unique_ptr<Voice> voice_;
};

}  // namespace kv
