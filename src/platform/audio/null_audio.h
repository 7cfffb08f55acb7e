// The silent backend: no device, but every voice keeps its state, and a voice
// that is not looping stops once its clip has played through at its pitch, by
// the real time given to update().
#pragma once

#include "platform/audio/audio.h"

namespace kv {

class NullAudio : public Audio {
  public:
    bool hasDevice() const override { return false; }
    std::unique_ptr<Voice> createVoice() override;
    void update(float realDelta) override { clock_ += realDelta; }
    double clock() const { return clock_; }

  protected:
    void applyGain(float) override {}
    void applyListener(Vec3, Quat) override {}

  private:
    double clock_ = 0;
};

}  // namespace kv
