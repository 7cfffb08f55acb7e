// The motor sound on the real level: louder as well as higher with the throttle,
// and silent while the game is paused, stopped by the settings panel or held
// behind a full-screen advert, while the other sounds of the level keep theirs.
#include <gtest/gtest.h>

#include "platform/audio/sound_source.h"
#include "platform/core/engine_system.h"
#include "support/game_harness.h"

namespace {

// Stands in for a full-screen advert: the frames after it pass for the game.
class AdvertInFront : public kv::EngineSystem {
  public:
    bool holdsGame() const override { return up; }
    bool up = false;
};

class MotorSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.store().setInt("LevelNumber", 1);
        game.loadScene("Main");
        game.frames(1);
    }
    kv::SoundSource& motor() {
        return *game.bike().body->gameObject().getComponent<kv::SoundSource>();
    }
    float volumeAt(float pitch) {
        return korvane::MotorLoudness{}.volumeAt(pitch, 0.5f, 1.8f, 0.55f);
    }

    gameplay::Game game;
};

TEST_F(MotorSoundTest, IdlesQuietlyAtTheLowestPitch) {
    game.seconds(0.5f);
    EXPECT_FLOAT_EQ(motor().pitch, 0.5f);
    EXPECT_FLOAT_EQ(motor().volume, 0.55f * 0.35f);
    EXPECT_TRUE(motor().pausesWithGame);
}

TEST_F(MotorSoundTest, TheThrottleMakesItLouderAsWellAsHigher) {
    game.seconds(0.5f);
    const float idle = motor().volume;
    game.bike().accelerate = true;
    game.seconds(2);
    EXPECT_GT(motor().pitch, 1.2f);
    EXPECT_FLOAT_EQ(motor().volume, volumeAt(motor().pitch));
    EXPECT_GT(motor().volume, idle * 2);
    game.bike().accelerate = false;
    game.seconds(0.5f);
    EXPECT_FLOAT_EQ(motor().volume, idle);  // let go, it falls back with the pitch
}

TEST_F(MotorSoundTest, FullThrottleAtTheTopPitchPlaysAtTheScenesVolume) {
    EXPECT_FLOAT_EQ(volumeAt(1.8f), 0.55f);
    EXPECT_FLOAT_EQ(volumeAt(0.5f), 0.55f * 0.35f);
    EXPECT_FLOAT_EQ(volumeAt(3.0f), 0.55f);  // never louder than the scene asked
}

TEST_F(MotorSoundTest, PauseSilencesTheMotorAndResumeBringsItBack) {
    game.bike().accelerate = true;
    game.seconds(1);
    EXPECT_GT(motor().audibleVolume(), 0);
    game.gui().OnButtonPress("Pause");
    game.frames(2);
    EXPECT_EQ(motor().audibleVolume(), 0);
    EXPECT_GT(motor().volume, 0);  // the scene's loudness is kept for the resume
    game.gui().OnButtonPress("Resume");
    game.frames(1);
    EXPECT_FLOAT_EQ(motor().audibleVolume(), motor().volume);
    EXPECT_GT(motor().audibleVolume(), 0);
}

TEST_F(MotorSoundTest, TheSettingsPanelSilencesTheMotor) {
    game.gui().OnButtonPress("Settings");
    game.frames(1);
    EXPECT_EQ(motor().audibleVolume(), 0);
}

TEST_F(MotorSoundTest, AFullScreenAdvertSilencesTheMotorUntilItGoes) {
    AdvertInFront advert;
    game.engine().addSystem(&advert);
    advert.up = true;
    game.frames(2);
    EXPECT_EQ(motor().audibleVolume(), 0);
    advert.up = false;
    game.frames(1);
    EXPECT_GT(motor().audibleVolume(), 0);
    game.engine().removeSystem(&advert);
}

TEST_F(MotorSoundTest, OtherSoundsOfTheLevelKeepTheirVolumeInThePause) {
    kv::SoundSource& win = *game.gui().winSound;
    game.gui().OnButtonPress("Pause");
    game.frames(1);
    EXPECT_FALSE(win.pausesWithGame);
    EXPECT_FLOAT_EQ(win.audibleVolume(), win.volume);
}

}  // namespace
