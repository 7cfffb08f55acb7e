// Sound through OpenAL Soft on the default device, with linear distance roll-off
// (AL_LINEAR_DISTANCE_CLAMPED) and the listener gain as the master volume.
#pragma once

#include <map>
#include <memory>

#include "platform/audio/audio.h"

namespace kv {

class OpenAlAudio : public Audio {
  public:
    // Null when no device opens (no sound card, or a driver list that finds none).
    static std::unique_ptr<OpenAlAudio> open();
    ~OpenAlAudio() override;

    bool hasDevice() const override { return true; }
    std::unique_ptr<Voice> createVoice() override;
    // The OpenAL buffer holding a clip's samples, made on first use.
    unsigned bufferFor(const SoundClip& clip);

  protected:
    void applyGain(float volume) override;
    void applyListener(Vec3 position, Quat rotation) override;

  private:
    OpenAlAudio(void* device, void* context) : device_(device), context_(context) {}
    void* device_;   // ALCdevice
    void* context_;  // ALCcontext
    std::map<const SoundClip*, unsigned> buffers_;
};

}  // namespace kv
