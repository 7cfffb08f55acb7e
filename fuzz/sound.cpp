// WAV files through the audio clip loader, as a sound source asks for its clip.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "platform/audio/null_audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh backend each time: clips are kept by file name for the run.
    kv::NullAudio audio;
    const auto file = kv::fuzz::writeInput("sound.wav", data, size);
    if (const kv::SoundClip* clip = audio.clip(file.string()); clip && !clip->samples.empty()) {
        volatile int16_t last = clip->samples.back();
        (void)last;
    }
    return 0;
}
