#include "platform/audio/null_audio.h"

#include <algorithm>

namespace kv {
namespace {

// The slowest pitch a voice plays at (OpenAL needs a positive one too).
constexpr float minimumPitch = 0.01f;

class NullVoice : public Voice {
  public:
    explicit NullVoice(const NullAudio& audio) : audio_(audio) {}

    void play(const SoundClip& clip, const VoiceSettings& settings) override {
        playing_ = true;
        length_ = clip.duration();
        played_ = 0;
        lastClock_ = audio_.clock();
        settings_ = settings;
    }
    void stop() override { playing_ = false; }
    bool isPlaying() const override { return playing_ && (settings_.loop || played() < length_); }
    void apply(const VoiceSettings& settings) override {
        played_ = played();  // time so far counts at the old pitch
        lastClock_ = audio_.clock();
        settings_ = settings;
    }

  private:
    // Seconds of the clip played so far.
    double played() const {
        return played_ + (audio_.clock() - lastClock_) * std::max(settings_.pitch, minimumPitch);
    }

    const NullAudio& audio_;
    VoiceSettings settings_;
    bool playing_ = false;
    float length_ = 0;
    double played_ = 0;
    double lastClock_ = 0;
};

}  // namespace

std::unique_ptr<Voice> NullAudio::createVoice() {
    return std::make_unique<NullVoice>(*this);
}

}  // namespace kv
