/*
 * Ties a scene component to a voice of the current audio. play() looks the clip up and makes the
 * voice on first use; sync() later pushes the fields and the object's position to it. Activation
 * adds the source to a shared list, and deactivation or destruction takes it out.
 */
#include "platform/audio/sound_source.h"

#include <algorithm>

#include "platform/core/game_time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace kv {
namespace {

std::vector<SoundSource*> activeSources;

// Pause crawls at a time scale of 0.0005 and the settings panel stops time; play
// never runs this slowly.
constexpr float standingStillBelow = 0.01f;

bool gameStandsStill() {
    const GameTime& clock = time();
    return clock.held || clock.timeScale < standingStillBelow;
}

}  // namespace

KV_TYPE(SoundSource) {
    t.field("clip", &SoundSource::clip);
    t.field("pitch", &SoundSource::pitch);
    t.field("volume", &SoundSource::volume);
    t.field("loop", &SoundSource::loop);
    t.field("playOnCreate", &SoundSource::playOnCreate);
    t.field("spatial", &SoundSource::spatial);
    t.field("minDistance", &SoundSource::minDistance);
    t.field("maxDistance", &SoundSource::maxDistance);
    t.field("pausesWithGame", &SoundSource::pausesWithGame);
}

const std::vector<SoundSource*>& SoundSource::active() {
    return activeSources;
}

// Only the volume drops, the voice is not stopped: at a time scale of 0.0005 a source that pauses
// with the game gets 0, and the next sync after play resumes restores `volume`.
float SoundSource::audibleVolume() const {
    return pausesWithGame && gameStandsStill() ? 0.0f : volume;
}

VoiceSettings SoundSource::settings() const {
    return {pitch,       audibleVolume(),        loop, spatial, minDistance,
            maxDistance, gameObject().position()};
}

void SoundSource::play() {
    if (clip.empty() || !isActiveAndEnabled()) return;  // a hidden source stays silent
    const SoundClip* sound = audio().clip(gameObject().world().assetsRoot() + "/" + clip.path);
    if (!sound) return;  // reported once by the loader of clips
    // The voice is kept and reused, so playing again restarts the sound instead of layering a
    // second one.
    if (!voice_) voice_ = audio().createVoice();
    voice_->play(*sound, settings());
}

void SoundSource::stop() {
    if (voice_) voice_->stop();
}

bool SoundSource::isPlaying() const {
    return voice_ && voice_->isPlaying();
}

void SoundSource::setPitch(float newPitch) {
    pitch = newPitch;
    sync();
}

void SoundSource::setVolume(float newVolume) {
    volume = newVolume;
    sync();
}

// Without a voice there is nothing to push; the fields wait until play() reads them through
// settings().
void SoundSource::sync() {
    if (voice_) voice_->apply(settings());
}

void SoundSource::onActivated() {
    activeSources.push_back(this);
    if (playOnCreate) play();
}

void SoundSource::onDeactivated() {
    std::erase(activeSources, this);
    stop();
}

// Erasing again is harmless if onDeactivated() already removed the source.
void SoundSource::onDestroying() {
    std::erase(activeSources, this);
    voice_.reset();
}

}  // namespace kv
