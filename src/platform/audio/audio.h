// Sound: decoded clips, voices that play them, the listener and the master
// volume. Behaviours use SoundSource components (platform/audio/sound_source.h)
// and kv::audio().setMasterVolume(); the AudioSystem (platform/audio/audio_system.h)
// moves the listener with the camera each frame.
//
// With no sound device (headless runs, a machine without a sound card) the game
// runs silent on the null backend, which still keeps every voice's state: a
// voice plays for its clip's length (at its pitch, in real time) and then stops.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/current.h"  // audio(), setAudio()
#include "platform/core/math.h"

namespace kv {

// A decoded WAV file: 16-bit samples, interleaved when stereo.
struct SoundClip {
    std::string file;
    int channels = 1;
    int sampleRate = 44100;
    std::vector<int16_t> samples;

    float duration() const {
        return static_cast<float>(samples.size()) / static_cast<float>(channels * sampleRate);
    }
};

// How a voice sounds; applied when it starts and again whenever it changes.
struct VoiceSettings {
    float pitch = 1;
    float volume = 1;
    bool loop = false;
    // Positional: linear roll-off from full volume at minDistance to silence at
    // maxDistance from the listener. Otherwise it plays at the listener.
    bool spatial = true;
    float minDistance = 1;
    float maxDistance = 500;
    Vec3 position{0, 0, 0};
};

class Voice {
  public:
    virtual ~Voice() = default;
    // Starts the clip from its beginning (restarting it when it plays already).
    virtual void play(const SoundClip& clip, const VoiceSettings& settings) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual void apply(const VoiceSettings& settings) = 0;
};

class Audio {
  public:
    virtual ~Audio() = default;

    // Whether sound reaches a device (false on the null backend).
    virtual bool hasDevice() const = 0;
    // Voices must be destroyed before the Audio that made them.
    virtual std::unique_ptr<Voice> createVoice() = 0;

    // The player's volume from the settings, 0..1 (values outside are clamped).
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    // The game's sound switch: muting silences everything and keeps the volume for unmuting.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    // What the listener hears at: the volume, or 0 while muted.
    float gain() const { return muted_ ? 0.0f : masterVolume_; }
    void setListener(Vec3 position, Quat rotation);
    Vec3 listenerPosition() const { return listenerPosition_; }

    // A WAV file decoded once and kept for the run; null (logged once) when it cannot be read.
    const SoundClip* clip(const std::string& file);

    // Advances real time for the backend (the null backend's voices end by it).
    virtual void update(float realDelta) { (void)realDelta; }

  protected:
    virtual void applyGain(float volume) = 0;
    virtual void applyListener(Vec3 position, Quat rotation) = 0;

  private:
    std::map<std::string, std::unique_ptr<SoundClip>> clips_;  // null: failed to load
    float masterVolume_ = 1;
    bool muted_ = false;
    Vec3 listenerPosition_{0, 0, 0};
};

}  // namespace kv
