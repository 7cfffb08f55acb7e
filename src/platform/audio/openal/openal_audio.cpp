/*
 * Plays clips through OpenAL: each voice owns one source, while the audio object owns the device,
 * the context and one shared buffer per clip. open() has to succeed before a voice is made, since
 * the al calls act on the context it makes current. On play a voice asks bufferFor() for its
 * clip's buffer, then pushes its settings to the source.
 */
#include "platform/audio/openal/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "platform/audio/openal/sound_library_messages.h"
#include "platform/core/log.h"

namespace kv {
namespace {

constexpr float minimumPitch = 0.01f;  // OpenAL refuses a pitch that is not positive

class OpenAlVoice : public Voice {
  public:
    explicit OpenAlVoice(OpenAlAudio& audio) : audio_(audio) { alGenSources(1, &source_); }
    // The source lives in the context, so a voice must be destroyed before the OpenAlAudio that
    // made it.
    ~OpenAlVoice() override {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
    }

    void play(const SoundClip& clip, const VoiceSettings& settings) override {
        // OpenAL refuses to change the buffer of a playing source, so a replay stops it first.
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(audio_.bufferFor(clip)));
        // Set before the start, so the first samples already have the right pitch, gain and place.
        apply(settings);
        alSourcePlay(source_);
    }
    void stop() override { alSourceStop(source_); }
    bool isPlaying() const override {
        ALint state = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    void apply(const VoiceSettings& s) override {
        alSourcef(source_, AL_PITCH, std::max(s.pitch, minimumPitch));
        alSourcef(source_, AL_GAIN, std::max(s.volume, 0.0f));
        alSourcei(source_, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
        // A non-positional sound sits on the listener and never rolls off.
        alSourcei(source_, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
        const Vec3 at = s.spatial ? s.position : Vec3(0);
        alSource3f(source_, AL_POSITION, at.x, at.y, at.z);
        alSourcef(source_, AL_ROLLOFF_FACTOR, s.spatial ? 1.0f : 0.0f);
        alSourcef(source_, AL_REFERENCE_DISTANCE, s.minDistance);
        // Keeps the range from turning negative: minDistance 5 with maxDistance 2 gives a maximum
        // of 5.
        alSourcef(source_, AL_MAX_DISTANCE, std::max(s.maxDistance, s.minDistance));
    }

  private:
    OpenAlAudio& audio_;
    ALuint source_ = 0;
};

}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::open() {
    keepSoundLibraryMessagesInTheLog();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // Either step may have failed, so only a context that was made is destroyed, and the
        // device closes after it.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // With roll-off 1, gain falls in a straight line between the two distances: for 2 and 60, a
    // source 31 away plays at half its volume.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    log(LogLevel::info, "audio: OpenAL device \"{}\"", name ? name : "?");
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(device, context));
}

OpenAlAudio::~OpenAlAudio() {
    // Deleting buffers needs the context still current; the device goes last because it cannot
    // close while a context remains on it.
    for (const auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

std::unique_ptr<Voice> OpenAlAudio::createVoice() {
    return std::make_unique<OpenAlVoice>(*this);
}

// Buffers are found by the clip's address, not its contents, so a clip must stay in place and
// unchanged while this object lives.
unsigned OpenAlAudio::bufferFor(const SoundClip& clip) {
    const auto found = buffers_.find(&clip);
    if (found != buffers_.end()) return found->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes, so 1000 samples pass 2000; OpenAL copies them. Any channel count but 2
    // is taken as mono.
    alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)),
                 clip.sampleRate);
    buffers_.emplace(&clip, buffer);
    return buffer;
}

void OpenAlAudio::applyGain(float volume) {
    alListenerf(AL_GAIN, volume);
}

void OpenAlAudio::applyListener(Vec3 position, Quat rotation) {
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    // "at" then "up": a camera looks along its local -z with +y up.
    const Vec3 at = rotation * Vec3(0, 0, -1);
    const Vec3 up = rotation * Vec3(0, 1, 0);
    const ALfloat orientation[] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace kv
