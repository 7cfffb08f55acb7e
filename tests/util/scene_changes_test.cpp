// The real menu and level scenes one after the other in one run, the way a player goes: the
// menu, level 1 through the shops and the level selection, a restart, "Home", and level 1 again.
// The audio holder and the ad manager live across every change and stay single; every other
// object, sound and waiting call belongs to the scene on screen and goes with it; the sound
// setting holds in each scene; F5 switches the window in each scene and does nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_source.h"
#include "platform/core/game_time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/window/headless/headless_platform.h"
#include "support/menu_run.h"
#include "util/audio_manager.h"

namespace menu_test {
namespace {

// What lives in the world while one scene is on screen.
struct SceneContents {
    std::string scene;
    std::vector<std::string> roots;  // the live root objects' names, sorted
    size_t objects = 0;
    std::vector<AudioManager*> holders;
    std::vector<Ads_Manager*> adManagers;
    std::vector<std::string> sounds;  // each active sound source: its object and clip, sorted
    std::vector<std::string> playing;
    size_t waitingCalls = 0;
    size_t routines = 0;
};

template <class T>
std::vector<T*> live(const kv::World& world) {
    std::vector<T*> found;
    for (const auto& object : world.objects())
        if (!object->destroyed())
            if (T* component = object->getComponent<T>()) found.push_back(component);
    return found;
}

SceneContents contents(kv::World& world) {
    SceneContents seen;
    seen.scene = world.activeSceneName();
    for (const kv::GameObject* root : world.roots())
        if (!root->destroyed()) seen.roots.push_back(root->name());
    std::sort(seen.roots.begin(), seen.roots.end());
    for (const auto& object : world.objects()) seen.objects += !object->destroyed();
    seen.holders = live<AudioManager>(world);
    seen.adManagers = live<Ads_Manager>(world);
    for (const kv::SoundSource* source : kv::SoundSource::active()) {
        const std::string sound = source->gameObject().name() + " " + source->clip.path;
        seen.sounds.push_back(sound);
        if (source->isPlaying()) seen.playing.push_back(sound);
    }
    std::sort(seen.sounds.begin(), seen.sounds.end());
    std::sort(seen.playing.begin(), seen.playing.end());
    seen.waitingCalls = world.scheduler().pendingCalls();
    seen.routines = world.scheduler().liveRoutines();
    return seen;
}

// The menu run with the systems a desktop run adds around the scenes: the window (headless, on
// a display larger than the standard window), the listener following the camera, and the end
// of each input frame.
class SceneTour : public MenuRun {
  public:
    SceneTour() {
        for (kv::EngineSystem* system : systems()) game->engine().addSystem(system);
    }
    ~SceneTour() {
        for (kv::EngineSystem* system : systems()) game->engine().removeSystem(system);
    }
    SceneTour(const SceneTour&) = delete;
    SceneTour& operator=(const SceneTour&) = delete;

    // From the main screen through the two shops to level 1 and its first frames.
    void playLevelOne() {
        press("MainPlay");
        press("HeroPlay");
        press("BikePlay");
        levels().OnLevelSelect(1);  // the loading bar, and the level 4 s later
        game->seconds(4.5f);
        ASSERT_EQ(game->world().activeSceneName(), "Main");
    }
    // The level's button, then until the change it asked for has settled (the menu's return
    // sequence over, its interstitial closed).
    void levelButton(const std::string& button, float settleSeconds) {
        game->gui().OnButtonPress(button);
        game->frames(2);
        if (interstitialOnScreen()) closeInterstitial();
        game->seconds(settleSeconds);
    }
    void home() {
        levelButton("Home", 7);
        ASSERT_EQ(game->world().activeSceneName(), "LevelSelection");
    }
    void tapF5() {
        kv::input().pressKey("F5");
        game->frames(1);
        kv::input().releaseKey("F5");
        game->frames(1);
    }

    kv::HeadlessPlatform screen{{2560, 1440}};

  private:
    std::vector<kv::EngineSystem*> systems() { return {&screen, &listener_, &inputFrames_}; }
    kv::AudioSystem listener_;
    kv::InputSystem inputFrames_;
};

TEST(SceneChanges, OnlyTheHolderAndTheAdManagerOutliveAScene) {
    SceneTour tour;
    tour.startMenu();
    tour.game->seconds(1);
    const SceneContents menu = contents(tour.game->world());
    ASSERT_EQ(menu.holders.size(), 1u);
    ASSERT_EQ(menu.adManagers.size(), 1u);
    AudioManager* const holder = menu.holders[0];
    EXPECT_EQ(AudioManager::instance(), holder);
    EXPECT_EQ(holder->gameObject().name(), "Audio Holder");
    const std::vector<std::string> menuSounds{"Button Click sounds/button_click.wav",
                                              "Menu Music sounds/menu_music.wav"};
    EXPECT_EQ(menu.sounds, menuSounds) << "the menu carries only its music and its click";
    EXPECT_EQ(menu.playing, std::vector<std::string>{"Menu Music sounds/menu_music.wav"});

    ASSERT_NO_FATAL_FAILURE(tour.playLevelOne());
    tour.game->seconds(1);
    const SceneContents level = contents(tour.game->world());
    const std::vector<std::string> engine{"Body sounds/engine_loop.wav"};
    EXPECT_EQ(level.playing, engine) << "the bike's engine, and nothing from the menu";

    // Each later visit holds exactly what the first visit of its scene held.
    const auto sameAsTheFirstVisit = [&](const SceneContents& first, const std::string& visit) {
        SCOPED_TRACE(visit);
        const SceneContents now = contents(tour.game->world());
        EXPECT_EQ(now.scene, first.scene);
        EXPECT_EQ(now.holders, std::vector<AudioManager*>{holder}) << "the menu's first holder";
        EXPECT_EQ(AudioManager::instance(), holder);
        EXPECT_EQ(now.adManagers, menu.adManagers);
        EXPECT_EQ(now.roots, first.roots);
        EXPECT_EQ(now.objects, first.objects);
        EXPECT_EQ(now.sounds, first.sounds);
        EXPECT_EQ(now.playing, first.playing);
        EXPECT_EQ(now.waitingCalls, first.waitingCalls);
        EXPECT_EQ(now.routines, first.routines);
        const kv::GameObject* camera = tour.game->world().findWithTag("MainCamera");
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(kv::audio().listenerPosition(), camera->position())
            << "the listener hears from the scene's own camera";
    };
    sameAsTheFirstVisit(level, "level 1");

    tour.levelButton("Restart", 1);
    sameAsTheFirstVisit(level, "level 1 restarted");
    ASSERT_NO_FATAL_FAILURE(tour.home());
    sameAsTheFirstVisit(menu, "the menu again");
    ASSERT_NO_FATAL_FAILURE(tour.playLevelOne());
    tour.game->seconds(1);
    sameAsTheFirstVisit(level, "level 1 again");
    ASSERT_NO_FATAL_FAILURE(tour.home());
    sameAsTheFirstVisit(menu, "the menu a third time");
}

TEST(SceneChanges, TheSoundSwitchHoldsInTheScenesThatFollow) {
    SceneTour tour;
    tour.startMenu();
    EXPECT_FLOAT_EQ(kv::audio().gain(), 1);
    tour.press("Settings");
    tour.press("Sound");
    tour.press("BackFromSettings");
    ASSERT_FLOAT_EQ(kv::audio().gain(), 0);

    ASSERT_NO_FATAL_FAILURE(tour.playLevelOne());
    EXPECT_FALSE(tour.game->gui().Sound);
    EXPECT_FLOAT_EQ(kv::audio().gain(), 0) << "the level starts silent";
    ASSERT_NO_FATAL_FAILURE(tour.home());
    EXPECT_FALSE(tour.menu().Sound);
    EXPECT_FLOAT_EQ(kv::audio().gain(), 0) << "and the menu after it";

    ASSERT_NO_FATAL_FAILURE(tour.playLevelOne());
    tour.game->gui().OnButtonPress("Sound");  // back on from the level's settings
    EXPECT_FLOAT_EQ(kv::audio().gain(), 1);
    ASSERT_NO_FATAL_FAILURE(tour.home());
    EXPECT_TRUE(tour.menu().Sound);
    EXPECT_FLOAT_EQ(kv::audio().gain(), 1);
    EXPECT_EQ(tour.game->store().getText("Sound"), "On");
}

TEST(SceneChanges, F5SwitchesTheWindowOnceInEachScene) {
    SceneTour tour;
    tour.startMenu();
    tour.game->seconds(1);
    bool fullScreen = false;
    // One tap switches once, leaves the scene where it was, and the next tap switches back.
    const auto tapsSwitch = [&](const std::string& scene) {
        SCOPED_TRACE(scene);
        const kv::Ref<kv::GameObject> holderObject(&AudioManager::instance()->gameObject());
        const kv::Ref<kv::GameObject> camera(tour.game->world().findWithTag("MainCamera"));
        for (int tap = 0; tap < 2; ++tap) {
            tour.tapF5();
            fullScreen = !fullScreen;
            EXPECT_EQ(tour.screen.fullScreen(), fullScreen) << "tap " << tap + 1;
            const kv::Resolution size =
                fullScreen ? kv::Resolution{2560, 1440} : kv::Resolution{1280, 720};
            EXPECT_EQ(tour.screen.size(), size);
        }
        EXPECT_EQ(tour.game->world().activeSceneName(), scene);
        EXPECT_TRUE(camera) << "no reload: the scene's objects are the same ones";
        EXPECT_TRUE(holderObject);
        EXPECT_FLOAT_EQ(kv::time().timeScale, 1) << "nor a pause";
    };
    tapsSwitch("LevelSelection");

    ASSERT_NO_FATAL_FAILURE(tour.playLevelOne());
    tapsSwitch("Main");
    EXPECT_TRUE(tour.game->gui().DashboardPanel->activeSelf()) << "the ride goes on";

    // Held through a change of scene: one switch, in the scene where the key went down.
    kv::input().pressKey("F5");
    ASSERT_NO_FATAL_FAILURE(tour.home());
    kv::input().releaseKey("F5");
    tour.game->frames(1);
    EXPECT_TRUE(tour.screen.fullScreen()) << "switched in the level only";
    fullScreen = true;
    tapsSwitch("LevelSelection");
    kv::input().pressKey("F5");
    ASSERT_NO_FATAL_FAILURE(tour.playLevelOne());
    kv::input().releaseKey("F5");
    tour.game->frames(1);
    EXPECT_FALSE(tour.screen.fullScreen()) << "switched in the menu only";
    fullScreen = false;
    tapsSwitch("Main");
}

}  // namespace
}  // namespace menu_test
