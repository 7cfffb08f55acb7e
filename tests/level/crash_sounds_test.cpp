// The crash's three sounds (the bones, the hit, the crowd) start on the same
// frame. Mixed as they start, at their sources' volumes, they must peak no higher
// than one sound played alone (0.89 of full scale), so the crash with the motor
// still running under it does not clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "level/body_trigger.h"
#include "platform/audio/audio.h"
#include "support/game_harness.h"

namespace {

constexpr float loudestSound = 0.89f;  // what the sound generator gives one sound at most

// The first channel of the source's clip at its volume, as a share of full scale.
std::vector<float> samplesOf(const kv::SoundSource& source, const std::string& assetsRoot) {
    const kv::SoundClip* clip = kv::audio().clip(assetsRoot + "/" + source.clip.path);
    EXPECT_NE(clip, nullptr) << source.clip.path;
    std::vector<float> samples;
    if (!clip) return samples;
    for (std::size_t i = 0; i < clip->samples.size(); i += clip->channels) {
        samples.push_back(source.volume * static_cast<float>(clip->samples[i]) / 32768.0f);
    }
    return samples;
}

TEST(CrashSounds, TogetherPeakNoHigherThanOneSoundAlone) {
    gameplay::Game game;
    game.store().setInt("LevelNumber", 1);
    game.loadScene("Main");
    game.frames(1);
    const BodyTrigger& trigger = *BodyTrigger::instance;
    const std::string& root = game.world().assetsRoot();

    std::vector<float> mix;
    float loudestLayer = 0;
    for (const kv::SoundSource* source :
         {trigger.bonesCrackSC.get(), trigger.hitSC.get(), trigger.oohCrowdSC.get()}) {
        ASSERT_NE(source, nullptr);
        const std::vector<float> layer = samplesOf(*source, root);
        mix.resize(std::max(mix.size(), layer.size()));
        for (std::size_t i = 0; i < layer.size(); ++i) {
            mix[i] += layer[i];
            loudestLayer = std::max(loudestLayer, std::fabs(layer[i]));
        }
    }
    float loudestMix = 0;
    for (float sample : mix) loudestMix = std::max(loudestMix, std::fabs(sample));

    EXPECT_GT(loudestLayer, 0.25f);  // still a crash you hear
    EXPECT_LE(loudestMix, loudestSound);
}

}  // namespace
