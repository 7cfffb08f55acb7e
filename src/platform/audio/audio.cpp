/*
 * Turns WAV files into 16-bit clips and keeps the volume, mute and listener state that backends
 * apply. A clip request looks in the cache first; on a miss the file is read, its chunk lengths
 * are checked, and only then does SDL parse and convert it. Volume and mute both reach the backend
 * as one combined gain.
 */
#include "platform/audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/core/input_file.h"
#include "platform/core/log.h"

namespace kv {
namespace {

// Decodes a WAV file into 16-bit samples, mono or stereo, at its own rate.
// Sounds are short effects and loops; a file past this is not one of ours.
constexpr std::size_t maxSoundBytes = 16u << 20;

// The RIFF chunks of a WAV file must lie inside it: SDL's reader trusts the data
// chunk's length and reserves that much memory, gigabytes for a damaged header.
std::string chunkProblem(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return "not a RIFF WAVE file";
    // The loop condition guarantees a full 8-byte chunk header, so the subtraction below cannot
    // wrap around.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t length = 0;
        // Lengths are stored lowest byte first, so reading from the last byte back builds the
        // value: 24 08 00 00 in hex gives 0x0824, or 2084.
        for (int i = 3; i >= 0; --i) length = length << 8 | uint8_t(bytes[at + 4 + size_t(i)]);
        if (length > bytes.size() - at - 8)
            return "the \"" + bytes.substr(at, 4) + "\" chunk claims " + std::to_string(length) +
                   " bytes past the end of the file";
        // Chunks are padded to an even size: a length of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + length + (length & 1);
    }
    return "";
}

std::unique_ptr<SoundClip> decodeWav(const std::string& file) {
    const InputFile input = readInputFile(file, maxSoundBytes);
    if (input.problem != InputFile::Problem::none) {
        log(LogLevel::error, "{}: cannot read the sound: {}", file,
            input.problem == InputFile::Problem::tooLarge ? tooLargeText(maxSoundBytes, "sounds")
                                                          : "cannot open the file");
        return nullptr;
    }
    if (const std::string problem = chunkProblem(input.bytes); !problem.empty()) {
        log(LogLevel::error, "{}: cannot read the sound: {}", file, problem);
        return nullptr;
    }
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the memory stream itself, on failure too; the samples it returns are
    // ours to free with SDL_FreeWAV.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(input.bytes.data(), int(input.bytes.size())), 1, &format,
                        &data, &length)) {
        log(LogLevel::error, "{}: cannot read the sound: {}", file, SDL_GetError());
        return nullptr;
    }
    if (length == 0) {
        SDL_FreeWAV(data);
        log(LogLevel::error, "{}: cannot read the sound: it holds no samples", file);
        return nullptr;
    }
    // Mono stays mono, and anything wider than stereo is mixed down to two channels.
    const Uint8 channels = std::min<Uint8>(format.channels, 2);
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, format.format, format.channels, format.freq, AUDIO_S16SYS,
                          channels, format.freq) < 0) {
        log(LogLevel::error, "{}: unsupported sample format: {}", file, SDL_GetError());
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size: 1000
    // bytes of 8-bit samples need 2000 as 16-bit.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * std::max(convert.len_mult, 1));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    convert.buf = buffer.data();
    convert.len = static_cast<int>(length);
    if (convert.needed && SDL_ConvertAudio(&convert) < 0) {
        log(LogLevel::error, "{}: cannot convert the samples: {}", file, SDL_GetError());
        return nullptr;
    }
    // len_cvt is only filled in by a conversion; samples already in the right format keep their
    // loaded length.
    const int bytes = convert.needed ? convert.len_cvt : static_cast<int>(length);
    auto clip = std::make_unique<SoundClip>();
    clip->file = file;
    clip->channels = channels;
    clip->sampleRate = format.freq;
    clip->samples.resize(static_cast<size_t>(bytes) / sizeof(int16_t));
    std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(int16_t));
    return clip;
}

}  // namespace

void Audio::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Passes on gain() rather than the new volume, so a change to 0.8 while muted stays silent and
    // is heard on unmuting.
    applyGain(gain());
}

void Audio::setMuted(bool muted) {
    muted_ = muted;
    applyGain(gain());
}

void Audio::setListener(Vec3 position, Quat rotation) {
    listenerPosition_ = position;
    applyListener(position, rotation);
}

// The map owns each clip and entries are never removed, so a returned pointer stays valid as long
// as this Audio.
const SoundClip* Audio::clip(const std::string& file) {
    const auto found = clips_.find(file);
    if (found != clips_.end()) return found->second.get();
    // A file that failed stays null, so it is reported once.
    return clips_.emplace(file, decodeWav(file)).first->second.get();
}

}  // namespace kv
