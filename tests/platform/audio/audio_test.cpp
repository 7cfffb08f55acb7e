// Sound clips, voices and sound sources on the silent backend (the machine has no
// sound card), and OpenAL Soft's null driver where it opens.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/platform_setup.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio.h"
#include "platform/audio/openal/openal_audio.h"
#include "platform/audio/sound_source.h"
#include "platform/engine/engine.h"
#include "support/temp_folder.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;
using temp::TempFolder;
using temp::writeBytes;

// Appends the value's raw bytes in the machine's own order, so the files are right on a
// little-endian machine. Callers name T because it fixes the field's width: put<uint32_t>(out, 16)
// adds four bytes, 10 00 00 00.
template <class T>
void put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A WAV file of `seconds` of a square wave (little-endian PCM, as SDL reads it).
std::string wav(float seconds, int rate, int channels, int bitsPerSample) {
    // The cast drops any part of a frame: 0.25 s at 22050 Hz is 5512.5, so 5512 frames are
    // written. Zero seconds gives a complete header with an empty data chunk.
    const int frames = static_cast<int>(seconds * static_cast<float>(rate));
    const int bytesPerSample = bitsPerSample / 8;
    std::string data;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // The level flips every 20 frames, a 200 Hz tone at 8000 Hz. It starts high, which the
            // check of the first decoded sample relies on. Eight-bit WAV samples are unsigned
            // around 128, so 200 and 56 lie 72 either side of silence; 16-bit ones are signed
            // around 0.
            const bool high = (i / 20) % 2 == 0;
            if (bytesPerSample == 1)
                put<uint8_t>(data, high ? 200 : 56);
            else
                put<int16_t>(data, high ? 8000 : -8000);
        }
    std::string out = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of
    // data header make 36, plus the samples. Half a second of 16-bit mono at 8000 Hz has 8000 data
    // bytes, so 8036.
    put<uint32_t>(out, static_cast<uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    put<uint32_t>(out, 16);
    put<uint16_t>(out, 1);  // PCM
    put<uint16_t>(out, static_cast<uint16_t>(channels));
    put<uint32_t>(out, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame across all channels: 16-bit stereo at 22050 Hz gives
    // 88200 and 4.
    put<uint32_t>(out, static_cast<uint32_t>(rate * channels * bytesPerSample));
    put<uint16_t>(out, static_cast<uint16_t>(channels * bytesPerSample));
    put<uint16_t>(out, static_cast<uint16_t>(bitsPerSample));
    out += "data";
    put<uint32_t>(out, static_cast<uint32_t>(data.size()));
    return out + data;
}

// An assets folder with the project's layer table and scene list and one sound,
// sounds/beep.wav, half a second long.
struct SoundAssets {
    // The folder member is already built when this body runs, so root() can be used here. The
    // folders must exist before the copies, since copy_file creates none.
    SoundAssets() {
        const fs::path project = fs::path(KORVANE_SOURCE_DIR) / "assets";
        for (const char* sub : {"config", "scenes", "sounds"}) fs::create_directories(root() / sub);
        fs::copy_file(project / "config/layers.json", root() / "config/layers.json");
        fs::copy_file(project / "scenes/manifest.json", root() / "scenes/manifest.json");
        writeBytes(root() / "sounds/beep.wav", wav(0.5f, 8000, 1, 16));
    }
    fs::path root() const { return folder.path() / "assets"; }
    TempFolder folder;
};

// The silent audio current, an engine on the sound assets, and the audio system.
struct AudioFixture {
    // Members are built in the order they are declared, so assets has filled its folder before
    // engine is given the path. Moving assets below engine would break this.
    AudioFixture() : engine(assets.root().string()) {
        setAudio(&silent);
        engine.addSystem(&system);
    }
    // The body of a destructor runs before the members are destroyed, so the global audio pointer
    // is cleared while the silent audio still exists, and the next test does not find a dangling
    // one.
    ~AudioFixture() { setAudio(nullptr); }
    // With the default step each frame is a tenth of a second, so the counts in the tests read as
    // tenths: frames(4) is 0.4 s against the 0.5 s clip.
    void frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) engine.runFrame(dt);
    }
    // Each call makes a new object, so two calls give two sources that play independently. The
    // path is set but nothing starts; a test calls play() itself.
    SoundSource* source(const char* clip = "sounds/beep.wav") {
        auto* s = engine.world().createObject("Speaker")->addComponent<SoundSource>();
        s->clip.path = clip;
        return s;
    }

    SoundAssets assets;
    NullAudio silent;  // outlives the engine's voices
    Engine engine;
    AudioSystem system;
};

TEST(AudioClips, WavFilesDecodeToSixteenBitSamples) {
    struct Case {
        int rate, channels, bits;
        float seconds;
    };
    const Case cases[] = {
        {8000, 1, 16, 0.5f}, {22050, 2, 16, 0.25f}, {11025, 1, 8, 1.0f}, {8000, 2, 8, 0.5f}};
    TempFolder folder;
    NullAudio audio;
    for (const Case& c : cases) {
        // The file name joins the case's numbers, as in clip8000116.wav, so each case has its own
        // path. A shared path could be answered with the clip decoded for an earlier case.
        const fs::path file =
            folder.path() / ("clip" + std::to_string(c.rate) + std::to_string(c.channels) +
                             std::to_string(c.bits) + ".wav");
        writeBytes(file, wav(c.seconds, c.rate, c.channels, c.bits));
        const SoundClip* clip = audio.clip(file.string());
        ASSERT_NE(clip, nullptr) << file;
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->sampleRate, c.rate);
        // The tolerance covers the dropped part of a frame: 5512 frames at 22050 Hz last 0.24998
        // s, not 0.25.
        EXPECT_NEAR(clip->duration(), c.seconds, 1e-3) << file;
        // An 8-bit 200 is 72 above the centre, and widening it by 256 gives 18432. The margin of 2
        // leaves room for rounding in the conversion.
        EXPECT_NEAR(clip->samples.front(), c.bits == 8 ? (200 - 128) * 256 : 8000, 2)
            << "converted to 16 bits";
        EXPECT_EQ(audio.clip(file.string()), clip) << "decoded once";
    }
}

TEST(AudioClips, AFileThatIsNotASoundGivesNoClip) {
    TempFolder folder;
    writeBytes(folder.path() / "noise.wav", "not a wav file");
    NullAudio audio;
    EXPECT_EQ(audio.clip((folder.path() / "noise.wav").string()), nullptr);
    EXPECT_EQ(audio.clip((folder.path() / "absent.wav").string()), nullptr);
    // A sound of no samples at all: nothing to play, and nothing copied from nowhere.
    writeBytes(folder.path() / "empty.wav", wav(0, 8000, 1, 16));
    EXPECT_EQ(audio.clip((folder.path() / "empty.wav").string()), nullptr);

    // A real sound whose data chunk claims three gigabytes: refused before anything
    // reserves that much.
    std::string bytes =
        test::temp::readBytes(std::string(KORVANE_SOURCE_DIR) + "/assets/sounds/win.wav");
    // The chunk's size field is the four bytes straight after its "data" tag. Replacing four bytes
    // with four leaves the rest of the file as it was, so only the claimed size is false.
    const size_t data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    bytes.replace(data + 4, 4, std::string("\xf2\xbb\x9f\xb2", 4));
    writeBytes(folder.path() / "claims.wav", bytes);
    EXPECT_EQ(audio.clip((folder.path() / "claims.wav").string()), nullptr);
    // The fuzzer's own such file, which made the reader reserve about 3 GB.
    EXPECT_EQ(audio.clip(std::string(KORVANE_SOURCE_DIR) +
                         "/tests/fixtures/fuzz/sound/data-chunk-claims-3gb.wav"),
              nullptr);
}

TEST(AudioMaster, VolumeIsKeptAndClamped) {
    NullAudio audio;
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1);
    // Values outside 0 to 1 go to the nearer end: -2 reads back as 0 and 3 as 1.
    for (auto [set, read] :
         {std::pair{0.0f, 0.0f}, {0.4f, 0.4f}, {1.0f, 1.0f}, {-2.0f, 0.0f}, {3.0f, 1.0f}}) {
        audio.setMasterVolume(set);
        EXPECT_FLOAT_EQ(audio.masterVolume(), read) << set;
    }
    audio.setMasterVolume(0.6f);
    audio.setMuted(true);
    EXPECT_FLOAT_EQ(audio.gain(), 0);
    audio.setMasterVolume(0.7f);
    EXPECT_FLOAT_EQ(audio.gain(), 0) << "a volume set while muted stays silent";
    audio.setMuted(false);
    EXPECT_FLOAT_EQ(audio.gain(), 0.7f) << "unmuting gives back the volume";
    setAudio(&audio);
    kv::audio().setMasterVolume(0);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0) << "through the accessor";
    // Clears the pointer before the local audio goes out of scope. The accessor still returns an
    // object afterwards, the built-in one.
    setAudio(nullptr);
    EXPECT_FALSE(kv::audio().hasDevice()) << "the built-in audio is silent";
    EXPECT_FALSE(korvane::createAudio(false)->hasDevice()) << "headless runs want no device";
}

TEST(SoundSources, PlayStopAndIsPlayingOnTheSilentBackend) {
    AudioFixture f;
    SoundSource* s = f.source();
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    s->play();
    f.frames(4);  // 0.4 s of the 0.5 s clip
    EXPECT_TRUE(s->isPlaying());
    f.frames(2);
    EXPECT_FALSE(s->isPlaying()) << "a clip ends once played through";
    s->play();
    f.frames(2);
    // The 0.2 s before and 0.4 s after this call add up to 0.6 s, longer than the clip. The source
    // is still playing at the end only because the second play() started again from zero.
    s->play();  // restarts from the beginning
    f.frames(4);
    EXPECT_TRUE(s->isPlaying());
}

TEST(SoundSources, PitchChangesHowLongAClipPlays) {
    AudioFixture f;
    SoundSource* fast = f.source();
    SoundSource* slow = f.source();
    fast->setPitch(2);
    slow->pitch = 0.5f;  // set directly, as game code may
    fast->play();
    slow->play();
    // In 0.3 s the fast source gets through 0.6 s of sound and has ended; the slow one is only
    // 0.15 s in. After 0.9 s in all the slow one is at 0.45 s, and after 1.1 s it has passed the
    // end.
    f.frames(3);
    EXPECT_FALSE(fast->isPlaying()) << "0.5 s at pitch 2 lasts 0.25 s";
    EXPECT_TRUE(slow->isPlaying());
    f.frames(6);
    EXPECT_TRUE(slow->isPlaying()) << "0.5 s at pitch 0.5 lasts 1 s";
    f.frames(2);
    EXPECT_FALSE(slow->isPlaying());
    EXPECT_FLOAT_EQ(fast->pitch, 2);
}

TEST(SoundSources, LoopingPlaysUntilStopped) {
    AudioFixture f;
    SoundSource* s = f.source();
    s->loop = true;
    s->play();
    // Three seconds, six times the clip's length.
    f.frames(30);
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST(SoundSources, TimeScaleDoesNotSlowSound) {
    AudioFixture f;
    // At this scale the six frames below amount to 0.0003 s of game time, so the clip could not
    // end if sound followed the scaled clock.
    f.engine.time().timeScale = 0.0005f;  // paused
    SoundSource* s = f.source();
    s->play();
    f.frames(6);
    EXPECT_FALSE(s->isPlaying()) << "sound runs in real time";
}

TEST(SoundSources, PlayOnCreateAndHiding) {
    AudioFixture f;
    GameObject* object = f.engine.world().createObject("Music");
    // Hidden before the source is added, so the clip and flags are in place when the object first
    // becomes active.
    object->setActive(false);
    auto* s = object->addComponent<SoundSource>();
    s->clip.path = "sounds/beep.wav";
    s->playOnCreate = true;
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    // No frame runs in this test, so starting and stopping have to happen within setActive itself,
    // not at the next update.
    object->setActive(true);
    EXPECT_TRUE(s->isPlaying()) << "plays as it becomes active";
    object->setActive(false);
    EXPECT_FALSE(s->isPlaying()) << "hiding stops it";
    s->play();
    EXPECT_FALSE(s->isPlaying()) << "a hidden source does not play";

    SoundSource* quiet = f.source();
    EXPECT_FALSE(quiet->isPlaying()) << "the game's sources do not play by themselves";
}

TEST(SoundSources, NoClipOrAMissingClipPlaysNothing) {
    AudioFixture f;
    SoundSource* none = f.source("");
    none->play();
    EXPECT_FALSE(none->isPlaying());
    SoundSource* missing = f.source("sounds/absent.wav");
    missing->play();
    EXPECT_FALSE(missing->isPlaying());
}

TEST(SoundSources, TheListenerFollowsTheMainCamera) {
    AudioFixture f;
    f.frames(1);
    EXPECT_EQ(f.silent.listenerPosition(), Vec3(0)) << "stays put without a camera";
    GameObject* camera = f.engine.world().createObject("Camera");
    // The tag is what marks the camera; no camera component is added to the object.
    camera->setTag("MainCamera");
    camera->setPosition({4, 2, -10});
    f.frames(1);
    EXPECT_EQ(f.silent.listenerPosition(), Vec3(4, 2, -10));
    // A second move shows the position is read again on later frames, not just when the camera is
    // first found.
    camera->setPosition({6, 2, -10});
    f.frames(1);
    EXPECT_EQ(f.silent.listenerPosition(), Vec3(6, 2, -10));
}

TEST(SoundSources, SceneFilesConfigureThem) {
    const TypeInfo* type = TypeRegistry::instance().find("SoundSource");
    ASSERT_NE(type, nullptr);
    // Scene files refer to these fields by name, so a renamed one is no longer found and gives
    // null here.
    for (const char* field : {"clip", "pitch", "volume", "loop", "playOnCreate", "spatial",
                              "minDistance", "maxDistance"})
        EXPECT_NE(type->field(field), nullptr) << field;
    SoundSource defaults;
    EXPECT_FALSE(defaults.playOnCreate);
    EXPECT_FLOAT_EQ(defaults.pitch, 1);
}

// The real backend, with whatever OpenAL Soft finds (the null driver in the test environment).
TEST(OpenAlAudio, PlaysAndStopsWhenADeviceOpens) {
    auto audio = OpenAlAudio::open();
    if (!audio) GTEST_SKIP() << "no OpenAL device here";
    EXPECT_TRUE(audio->hasDevice());
    SoundAssets assets;
    const SoundClip* clip = audio->clip((assets.root() / "sounds/beep.wav").string());
    ASSERT_NE(clip, nullptr);
    {
        // The inner block destroys the voice before the audio it came from, which goes at the end
        // of the test.
        auto voice = audio->createVoice();
        VoiceSettings settings;
        settings.loop = true;
        settings.pitch = 1.5f;
        settings.position = {3, 0, 0};
        voice->play(*clip, settings);
        EXPECT_TRUE(voice->isPlaying());
        settings.pitch = 0;  // clamped to a positive pitch, not an OpenAL error
        voice->apply(settings);
        EXPECT_TRUE(voice->isPlaying());
        voice->stop();
        EXPECT_FALSE(voice->isPlaying());
    }
    audio->setMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 0.25f);
    // Nothing is checked after this; the call only has to run on a real device.
    audio->setListener({1, 2, 3}, identityQuat());
}

}  // namespace
}  // namespace kv::test
