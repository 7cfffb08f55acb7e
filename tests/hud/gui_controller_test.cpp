// The in-level controller on the real level scene: set-up, the button ids, the
// pause and settings time scales, the sound switch across app runs, the
// start-of-level push and the driving buttons.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "level/body_trigger.h"
#include "level/checkpoint.h"
#include "menu/main_menu.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/store/sqlite/sqlite_store.h"
#include "platform/ui/widgets.h"
#include "support/game_harness.h"
#include "support/temp_folder.h"

namespace {

// Loads the level scene and drives its controller in two ways: by passing button ids straight to
// OnButtonPress, and by keys and touches that go through the UI and input systems. GuiTest loads
// the scene and runs one frame so that the set-up is done; DrivingButtonsTest adds the two systems
// before that, and the parameterised fixtures build on it. The score, flip coins, time scale,
// audio and menu flags are static or global, so they outlast a scene reload. The controller does
// not, which is why tests ask for game.gui() again and detect a reload by its changed address.
class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
    // Kept apart from SetUp so that a derived fixture can add its engine systems before the scene
    // loads.
    void start() {
        game.store().setInt("LevelNumber", 1);
        game.loadScene("Main");
        game.frames(1);
    }
    bool shown(const kv::Ref<kv::GameObject>& panel) { return panel->activeSelf(); }
    // Bypasses the button widgets, so an id works whether or not its panel is shown. Panels and
    // flags change within the call, while a scene change needs a frame to run.
    void press(const std::string& id) { game.gui().OnButtonPress(id); }

    gameplay::Game game;
};

TEST_F(GuiTest, SetUpStartsAFreshAttempt) {
    GUIController& gui = game.gui();
    EXPECT_EQ(gui.lifecount->text, "3");
    EXPECT_TRUE(gui.anim);
    EXPECT_FALSE(gui.isFall);
    EXPECT_FLOAT_EQ(kv::time().timeScale, 1);
    EXPECT_EQ(kv::time().targetFrameRate, 60);
    EXPECT_TRUE(MainMenu::menuClicked);
    EXPECT_FALSE(GUIController::levelSelect);
    EXPECT_FALSE(GUIController::homebtn);
    EXPECT_EQ(gui.Bike1.get(), game.world().findWithTag("Motor"));
    EXPECT_TRUE(gui.Sound);
    EXPECT_EQ(game.store().getText("Sound"), "On");
    EXPECT_EQ(gui.SoundImage->picture.path, "textures/ui_sound_on.png");
    EXPECT_TRUE(shown(gui.dashBoard_Panel));  // shown by the bike's set-up
    for (const auto* panel : {&gui.PausePanel, &gui.SettingsPanel, &gui.LevelCompletePanel,
                              &gui.LevelFailPanel, &gui.RewardVideoPanel, &gui.dummyPanel})
        EXPECT_FALSE(shown(*panel)) << (*panel)->name();
}

TEST(GuiReloadTest, AReloadWithinAnAttemptShowsTheLivesLeftAndKeepsTheFlipCoins) {
    // Builds its own game because the crash count, lives and coins have to be in place before the
    // scene loads. Two crashes out of three lives agree with the one life left.
    gameplay::Game game;
    game.store().setInt("crashed", 2);
    GUIController::lifess = 1;
    GUIController::flipAmount = 250;
    game.loadScene("Main");
    game.frames(1);
    EXPECT_EQ(game.gui().lifecount->text, "1");
    EXPECT_EQ(GUIController::flipAmount, 250);
}

TEST_F(GuiTest, IdsAreComparedExactly) {
    // Kept only as an address to compare; it must not be dereferenced once a reload may have
    // happened.
    GUIController* before = &game.gui();
    for (const char* id : {"restart", "PAUSE", "pause", "Pause ", "", "home", "Continue"})
        press(id);
    // A scene load takes effect in a later frame, so two frames pass before the test concludes
    // that none was asked for.
    game.frames(2);
    EXPECT_EQ(&game.gui(), before);  // no reload
    EXPECT_EQ(game.world().activeSceneName(), "Main");
    EXPECT_FLOAT_EQ(kv::time().timeScale, 1);
    EXPECT_FALSE(shown(game.gui().PausePanel));
    EXPECT_FALSE(shown(game.gui().dummyPanel));
}

TEST_F(GuiTest, PauseCrawlsAtAFractionOfNormalSpeed) {
    const float before = game.gui().time;
    press("Pause");
    EXPECT_TRUE(shown(game.gui().PausePanel));
    EXPECT_FALSE(shown(game.gui().DashboardPanel));
    EXPECT_FLOAT_EQ(kv::time().timeScale, 0.0005f);
    // The timer counts down. At 60 frames a second each step takes about 8.3e-6 from a float whose
    // neighbours near 5 are about 4.8e-7 apart, so rounding adds up to 1.4e-5 at the most, inside
    // the 5e-5 allowed.
    game.seconds(1);
    // The start-of-level sequence still advances, 2000 times slower.
    EXPECT_NEAR(before - game.gui().time, 0.0005f, 5e-5f);  // at float precision near 5
}

TEST_F(GuiTest, SettingsStopsTimeAndKeepsAnOpenPausePanel) {
    press("Pause");
    press("Settings");
    EXPECT_FLOAT_EQ(kv::time().timeScale, 0);
    EXPECT_TRUE(shown(game.gui().SettingsPanel));
    EXPECT_TRUE(shown(game.gui().PausePanel));
    const float before = game.gui().time;
    const kv::Vec3 bikeAt = game.bike().body->position();
    game.seconds(1);
    // Exact equality holds here, unlike under the pause, because a scale of 0 adds nothing to the
    // timer or to the bike's motion.
    EXPECT_EQ(game.gui().time, before);
    EXPECT_EQ(game.bike().body->position(), bikeAt);
}

TEST_F(GuiTest, ResumeClosesBothPanelsFromEither) {
    const std::vector<std::vector<std::string>> openings = {
        {"Pause"}, {"Settings"}, {"Pause", "Settings"}};
    // The openings share one scene, so each Resume also has to leave the state the next opening
    // starts from.
    for (const auto& opening : openings) {
        for (const auto& id : opening) press(id);
        press("Resume");
        EXPECT_FLOAT_EQ(kv::time().timeScale, 1) << opening.back();
        EXPECT_FALSE(shown(game.gui().PausePanel)) << opening.back();
        EXPECT_FALSE(shown(game.gui().SettingsPanel)) << opening.back();
        EXPECT_TRUE(shown(game.gui().DashboardPanel)) << opening.back();
    }
}

TEST_F(GuiTest, RestartReloadsTheLevelAsAFreshAttempt) {
    // The crash count, score and coins are made non-zero first, otherwise the resets checked below
    // would pass without anything being reset.
    game.store().setInt("crashed", 2);
    Motorcycle_Controller::score = 400;
    GUIController::flipAmount = 250;
    GUIController* before = &game.gui();
    press("Restart");
    // The score and the crash count are cleared inside the press, before the scene is loaded
    // again.
    EXPECT_EQ(Motorcycle_Controller::score, 0);
    EXPECT_EQ(game.store().getInt("crashed"), 0);
    game.frames(2);
    EXPECT_NE(&game.gui(), before);
    EXPECT_EQ(game.world().activeSceneName(), "Main");
    EXPECT_EQ(game.gui().lifecount->text, "3");
    // The reload finds a crash count of 0 and so clears the coins; with a count of 2, as in
    // GuiReloadTest, the same 250 coins are kept.
    EXPECT_EQ(GUIController::flipAmount, 0);
}

TEST_F(GuiTest, HomeLoadsTheMenuNormally) {
    // Set-up leaves this false, so it is raised first to show that Home lowers it.
    GUIController::levelSelect = true;
    press("Home");
    EXPECT_TRUE(shown(game.gui().dummyPanel));
    EXPECT_TRUE(MainMenu::menuClicked);
    EXPECT_FALSE(GUIController::levelSelect);
    game.frames(1);
    EXPECT_EQ(game.world().activeSceneName(), "LevelSelection");
}

// The level scene here starts before any menu: "Next" still knows there are 30 levels.
TEST_F(GuiTest, NextOpensTheMenusLevelSelection) {
    press("Next");
    EXPECT_TRUE(shown(game.gui().dummyPanel));
    // These flags are static, so they are still set when the menu scene loads. Next leaves
    // levelSelect true and menuClicked false, the reverse of what Home leaves.
    EXPECT_TRUE(GUIController::homebtn);
    EXPECT_TRUE(GUIController::levelSelect);
    EXPECT_FALSE(MainMenu::menuClicked);
    game.frames(1);
    EXPECT_EQ(game.world().activeSceneName(), "LevelSelection");
}

TEST_F(GuiTest, NextOnTheLastLevelOnlyCongratulates) {
    // Written after the scene was loaded as level 1, so the press must go by the number in the
    // store at that moment.
    game.store().setInt("LevelNumber", 30);
    press("Next");
    EXPECT_TRUE(shown(game.gui().congratulationPanel));
    EXPECT_FALSE(shown(game.gui().dummyPanel));
    EXPECT_FALSE(GUIController::homebtn);
    EXPECT_FALSE(GUIController::levelSelect);
    EXPECT_TRUE(MainMenu::menuClicked);
    game.frames(2);
    EXPECT_EQ(game.world().activeSceneName(), "Main");
}

TEST_F(GuiTest, NoDeclinesTheContinue) {
    // Sets up by hand the moment of the continue offer: three crashes, a score to lose and the
    // offer on screen. The whole answer to "No" happens within the call, so no frame is run.
    game.store().setInt("crashed", 3);
    Motorcycle_Controller::score = 250;
    game.gui().RewardVideoPanel->setActive(true);
    press("No");
    EXPECT_EQ(game.store().getInt("crashed"), 0);
    EXPECT_TRUE(shown(game.gui().LevelFailPanel));
    EXPECT_FALSE(shown(game.gui().RewardVideoPanel));
    EXPECT_EQ(Motorcycle_Controller::score, 0);
}

TEST_F(GuiTest, RewardLeavesTheLevelAsItIs) {
    game.gui().RewardVideoPanel->setActive(true);
    press("Reward");
    game.frames(1);
    EXPECT_EQ(game.world().activeSceneName(), "Main");
    EXPECT_FLOAT_EQ(kv::time().timeScale, 1);
}

TEST_F(GuiTest, SoundTogglesVolumePictureAndKey) {
    press("Sound");
    EXPECT_FALSE(game.gui().Sound);
    EXPECT_FLOAT_EQ(kv::audio().gain(), 0);
    EXPECT_EQ(game.gui().SoundImage->picture.path, "textures/ui_sound_off.png");
    EXPECT_EQ(game.store().getText("Sound"), "Off");
    press("Sound");
    EXPECT_TRUE(game.gui().Sound);
    EXPECT_FLOAT_EQ(kv::audio().gain(), 1);
    EXPECT_EQ(game.gui().SoundImage->picture.path, "textures/ui_sound_on.png");
    EXPECT_EQ(game.store().getText("Sound"), "On");
}

// The switch silences the game and gives back the volume the player set, not full volume.
TEST_F(GuiTest, SoundOnAgainKeepsTheVolumeFromTheSettings) {
    kv::audio().setMasterVolume(0.4f);
    press("Sound");
    EXPECT_FLOAT_EQ(kv::audio().gain(), 0);
    press("Sound");
    EXPECT_FLOAT_EQ(kv::audio().gain(), 0.4f);
    EXPECT_FLOAT_EQ(kv::audio().masterVolume(), 0.4f);
    // The audio state is global and outlives this test's game, so full volume is put back for the
    // tests that follow.
    kv::audio().setMasterVolume(1);
}

TEST(GuiSoundTest, SoundOffSurvivesARestartOfTheApp) {
    kv::test::temp::TempFolder folder;
    const auto file = folder.path() / "keys.db";
    {
        // The inner scope ends the first run before the file is opened again. The game is declared
        // after the store and so is destroyed first, while the store it points to still exists.
        auto store = kv::SqliteStore::open(file);
        gameplay::Game game(store.get());
        game.loadScene("Main");
        game.frames(1);
        game.gui().OnButtonPress("Sound");
    }
    // Without this the mute left from the first run would give a gain of 0 by itself, and the
    // check below would not show that the stored "Off" was applied.
    kv::audio().setMuted(false);  // a new run of the app starts with sound
    auto store = kv::SqliteStore::open(file);
    gameplay::Game game(store.get());
    game.loadScene("Main");
    game.frames(1);
    EXPECT_FALSE(game.gui().Sound);
    EXPECT_FLOAT_EQ(kv::audio().gain(), 0);
    EXPECT_EQ(game.gui().SoundImage->picture.path, "textures/ui_sound_off.png");
    EXPECT_EQ(store->getText("Sound"), "Off");
    kv::audio().setMuted(false);
}

TEST_F(GuiTest, TheStartOfLevelPushDrivesTheRearWheelThenEnds) {
    kv::RigidBody& wheel = *game.bike().rearWheel;
    game.seconds(1);
    EXPECT_LT(wheel.angularVelocity().z, -1);  // pushed towards +x
    EXPECT_GT(game.bike().body->position().x, 0.05f);
    // The waits come to 3.95 s here and 4.05 s after the last one, plus the fixture's single
    // frame, so they bracket the end of the push at about 4 s.
    game.seconds(2.95f);  // the lock from 3 s on holds until the next physics step
    EXPECT_TRUE(game.gui().anim);
    game.seconds(0.1f);
    EXPECT_FALSE(game.gui().anim);
    EXPECT_TRUE(Motorcycle_Controller::isControllable);
    EXPECT_FALSE(wheel.rotationLocked());
}

// Presses the on-screen driving buttons from the keyboard, through the same path as fingers.
class DrivingButtonsTest : public GuiTest {
  protected:
    // Replaces the base SetUp instead of calling it, because the systems must be in the engine
    // before start() runs the first frame.
    void SetUp() override {
        game.engine().addSystem(&ui);
        game.engine().addSystem(&inputFrames);
        start();
    }
    // The systems are members of this class and are destroyed before the base's game, so they have
    // to leave the engine here or it would keep pointers to dead objects.
    void TearDown() override {
        game.engine().removeSystem(&inputFrames);
        game.engine().removeSystem(&ui);
    }
    struct Flags {
        bool accelerate, brake, left, right;
        // Comparing all four flags at once makes a test fail on a flag set by mistake as well as
        // on one that is missing.
        bool operator==(const Flags&) const = default;
    };
    Flags flags() {
        Motorcycle_Controller& b = game.bike();
        return {b.accelerate, b.brake, b.left, b.right};
    }

    kv::ui::UiSystem ui;
    kv::InputSystem inputFrames;
};

TEST_F(DrivingButtonsTest, EachButtonSetsAndClearsOnlyItsFlag) {
    struct KeyCase {
        const char* key;
        Flags held;
    };
    for (const KeyCase& c :
         {KeyCase{"Up", {true, false, false, false}}, KeyCase{"S", {false, true, false, false}},
          KeyCase{"Left", {false, false, true, false}},
          KeyCase{"D", {false, false, false, true}}}) {
        kv::input().pressKey(c.key);
        game.frames(1);
        EXPECT_EQ(flags(), c.held) << c.key;
        kv::input().releaseKey(c.key);
        game.frames(1);
        EXPECT_EQ(flags(), (Flags{false, false, false, false})) << c.key;
    }
}

TEST_F(DrivingButtonsTest, TwoButtonsHeldTogetherSetBothFlags) {
    kv::input().pressKey("W");
    kv::input().pressKey("A");
    game.frames(1);
    EXPECT_EQ(flags(), (Flags{true, false, true, false}));
    kv::input().releaseKey("W");
    game.frames(1);
    EXPECT_EQ(flags(), (Flags{false, false, true, false}));
    // The input state is global, so the key is lifted and a frame run to keep it from being held
    // into the next test.
    kv::input().releaseKey("A");
    game.frames(1);
}

TEST_F(DrivingButtonsTest, EscapePausesThroughThePauseButton) {
    kv::input().pressKey("Escape");
    game.frames(1);
    // The press and the lift get a frame each, since the button clicks on the lift and not on the
    // press.
    kv::input().releaseKey("Escape");
    game.frames(1);
    EXPECT_TRUE(shown(game.gui().PausePanel));
    EXPECT_FLOAT_EQ(kv::time().timeScale, 0.0005f);
}

// The pause panel's restart key: the level is loaded again at the end of the frame the key
// lifts in, so the next frame is the new attempt's first.
TEST_F(DrivingButtonsTest, TheRestartKeyOnThePausePanelStartsTheNewAttemptAtTheNextFrame) {
    press("Pause");
    game.frames(1);
    GUIController* before = &game.gui();
    kv::input().pressKey("R");
    game.frames(1);
    EXPECT_EQ(&game.gui(), before) << "the button clicks as the key lifts";
    kv::input().releaseKey("R");
    game.frames(1);
    EXPECT_NE(&game.gui(), before);
    EXPECT_FALSE(shown(game.gui().PausePanel));
    EXPECT_FLOAT_EQ(kv::time().timeScale, 0.0005f) << "until the new level's set-up";
    game.frames(1);
    EXPECT_FLOAT_EQ(kv::time().timeScale, 1);
    EXPECT_TRUE(game.gui().anim) << "the start-of-level push runs";
}

}  // namespace

namespace {

// Return and R while riding restart the attempt at the end of the frame the key goes down in,
// through the pause panel's own restart, as much in the seconds of a crash as before it; over a
// panel the keys are the panel's buttons', which click as the key lifts; once the finish is
// reached the attempt is decided and left to the complete panel.
struct KeyState {
    // Used only in the test's name, together with the key.
    const char* where;
    const char* key;
    // Brings the loaded level into the state under test; empty for plain riding, where nothing
    // needs doing.
    std::function<void()> enter;
    // When this and the next flag are both false, the key must not reload the level at all.
    bool restartsAsItGoesDown;
    bool restartsAsItLifts;
};

// Takes the parameter through WithParamInterface because DrivingButtonsTest already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class RestartKeyTest : public DrivingButtonsTest, public ::testing::WithParamInterface<KeyState> {};

TEST_P(RestartKeyTest, RestartsWhereTheAttemptCanBeRestarted) {
    const KeyState& state = GetParam();
    // A count above zero makes the reset to 0 visible in the cases that restart as the key goes
    // down.
    kv::store().setInt("crashed", 1);
    if (state.enter) state.enter();
    game.frames(1);
    GUIController* before = &game.gui();
    kv::input().pressKey(state.key);
    game.frames(1);
    EXPECT_EQ(&game.gui() != before, state.restartsAsItGoesDown);
    if (state.restartsAsItGoesDown) {
        EXPECT_EQ(kv::store().getInt("crashed"), 0) << "a new attempt, all lives back";
        EXPECT_TRUE(shown(game.gui().DashboardPanel));
        EXPECT_FLOAT_EQ(kv::time().timeScale, 1);
    }
    kv::input().releaseKey(state.key);
    game.frames(1);
    // After a restart on the way down the address already differs from before, so the lift is
    // judged only in the other cases.
    if (!state.restartsAsItGoesDown) {
        EXPECT_EQ(&game.gui() != before, state.restartsAsItLifts) << "as the key lifts";
    }
    game.frames(2);
    EXPECT_EQ(&game.gui() != before, state.restartsAsItGoesDown || state.restartsAsItLifts)
        << "the held key restarts once";
}

// A free function, because the table of cases is built outside any fixture; it reaches the
// controller through the static instance.
void pause() {
    GUIController::instance->OnButtonPress("Pause");
}
std::function<void()> showing(kv::Ref<kv::GameObject> GUIController::*panel) {
    // Captures only which panel is meant and looks up the instance when run, since no controller
    // exists yet when the table of cases is built.
    return [panel] { (GUIController::instance.get()->*panel)->setActive(true); };
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RestartKeyTest,
    ::testing::Values(
        KeyState{"riding", "Return", {}, true, false}, KeyState{"riding", "R", {}, true, false},
        KeyState{"paused", "Return", pause, false, true},
        KeyState{"paused", "R", pause, false, true},
        KeyState{"failed", "Return", showing(&GUIController::LevelFailPanel), false, true},
        KeyState{"complete", "R", showing(&GUIController::LevelCompletePanel), false, true},
        KeyState{"the continue offer", "R", showing(&GUIController::RewardVideoPanel), false,
                 false},
        KeyState{"crashed", "Return", [] { Motorcycle_Controller::crash = true; }, true, false},
        KeyState{"crashed", "R", [] { Motorcycle_Controller::crash = true; }, true, false},
        KeyState{"finished", "R", [] { BodyTrigger::finish = true; }, false, false},
        KeyState{"the no video notice", "R", showing(&GUIController::VideoNotAvailable), false,
                 false}),
    [](const ::testing::TestParamInfo<KeyState>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "the continue
        // offer" with R becomes "the_continue_offer_R". The results must also differ from one
        // another, hence the key in the name.
        std::string name = std::string(info.param.where) + "_" + info.param.key;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// On the pause panel the pause keys resume; Return is its Restart.
TEST_F(DrivingButtonsTest, ThePauseKeyResumesFromThePausePanel) {
    press("Pause");
    game.frames(1);
    kv::input().pressKey("Escape");
    game.frames(1);
    kv::input().releaseKey("Escape");
    game.frames(1);
    EXPECT_FALSE(shown(game.gui().PausePanel));
    EXPECT_TRUE(shown(game.gui().DashboardPanel));
    EXPECT_FLOAT_EQ(kv::time().timeScale, 1);
}

// On the complete panel Return stays Next: the attempt is not restarted as it goes down.
TEST_F(DrivingButtonsTest, ReturnOnTheCompletePanelIsNextNotARestart) {
    // Opened by hand, without a finished ride. The level number is 1, so Next leads to the level
    // selection and not to the congratulations.
    game.gui().LevelCompletePanel->setActive(true);
    game.frames(1);
    GUIController* before = &game.gui();
    kv::input().pressKey("Return");
    game.frames(1);
    EXPECT_EQ(&game.gui(), before);
    kv::input().releaseKey("Return");
    game.frames(1);
    EXPECT_EQ(game.world().activeSceneName(), "LevelSelection") << "Next";
    EXPECT_TRUE(GUIController::homebtn);
}

}  // namespace

namespace {

// A throttle held through the moments the bike cannot be driven (the driving buttons hidden
// after a crash, the new bike at a checkpoint, the level reloaded) drives as soon as it can
// again, by key or by a finger resting on the button; while hidden it drives nothing.
struct HeldThrough {
    // Becomes part of the test's name unchanged, so it may hold only letters, digits and
    // underscores.
    const char* what;
    // Decides what follows the crash: a new bike at the checkpoint in the same scene, or a reload
    // of the level.
    bool checkpointPassed;
    float drivesAgainAt;  // seconds after the crash
};

class HeldThrottleTest : public DrivingButtonsTest,
                         public ::testing::WithParamInterface<std::tuple<HeldThrough, bool>> {
  protected:
    const HeldThrough& when() const { return std::get<0>(GetParam()); }
    bool byFinger() const { return std::get<1>(GetParam()); }
    // Looks the button up on each call, because a reload replaces the scene's objects between
    // hold() and letGo(). The button must have a screen rectangle at that moment.
    kv::Vec2 throttleCentre() {
        return kv::ui::screenRectOf(game.object("Canvas/Controls/mobile buttons/Throttle Button"),
                                    ui.windowSize())
            ->center();
    }
    // The touch id 1 has to match the one in letGo(), or the finger would never be lifted.
    void hold() {
        if (byFinger())
            kv::input().touchDown(1, throttleCentre());
        else
            kv::input().pressKey("Up");
    }
    void letGo() {
        if (byFinger())
            kv::input().touchUp(1, throttleCentre());
        else
            kv::input().releaseKey("Up");
    }
    // Hands the world a trigger entry between the rider and the ground directly, so the crash
    // comes at a known moment without riding into a fall. Both objects need a collider.
    void crash() {
        kv::GameObject& rider = BodyTrigger::instance->gameObject();
        kv::GameObject& ground = *game.world().findWithTag("Ground");
        game.world().deliverTriggerEntry(rider, *rider.getComponent<kv::Collider>(), ground,
                                         *ground.getComponent<kv::Collider>());
    }
};

TEST_P(HeldThrottleTest, DrivesAsSoonAsTheBikeCanBeDrivenAgain) {
    if (when().checkpointPassed) Checkpoint::lastPoint = game.world().findWithTag("Checkpoint");
    // A Ref and not a raw pointer, because it turns false once its object is destroyed; the check
    // for a new bike below relies on that.
    const kv::Ref<kv::GameObject> crashedBike = game.gui().Bike1;
    hold();
    game.frames(1);
    ASSERT_TRUE(game.bike().accelerate);
    crash();
    game.frames(1);
    EXPECT_FALSE(game.bike().accelerate) << "the buttons went with the crash";
    // The two waits bracket the moment: for 3.6 s the throttle must be dead at 3.55 s and driving
    // at 3.65 s, each plus the one frame already run. Nothing is pressed again in between.
    game.seconds(when().drivesAgainAt - 0.05f);
    EXPECT_FALSE(game.bike().accelerate) << "a hidden button drives nothing";
    game.seconds(0.1f);
    EXPECT_FALSE(crashedBike) << "a new bike";
    EXPECT_FALSE(Motorcycle_Controller::crashed);
    EXPECT_TRUE(game.bike().accelerate) << "the held throttle drives it";
    letGo();
    game.frames(1);
    EXPECT_FALSE(game.bike().accelerate);
}

// Two moments times key or finger gives four tests, with names such as "reloadedLevel_finger".
INSTANTIATE_TEST_SUITE_P(
    Moments, HeldThrottleTest,
    ::testing::Combine(::testing::Values(HeldThrough{"newBikeAtTheCheckpoint", true, 3.6f},
                                         HeldThrough{"reloadedLevel", false, 2.0f}),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).what) +
               (std::get<1>(info.param) ? "_finger" : "_key");
    });

// Every driving button held through the hiding after a crash, or through a bike replaced while
// it is shown, drives the bike there is then, and drives nothing while hidden.
TEST_F(DrivingButtonsTest, HeldDrivingKeysDriveTheBikeThereIsOnceTheButtonsAreBack) {
    struct KeyCase {
        const char* key;
        // A pointer to member, so the same steps can read the flag from whichever bike game.bike()
        // returns at that point.
        bool Motorcycle_Controller::*flag;
    };
    // With a checkpoint passed, the bike is replaced within the scene and the level is not
    // reloaded.
    Checkpoint::lastPoint = game.world().findWithTag("Checkpoint");
    for (const KeyCase& c : {KeyCase{"Up", &Motorcycle_Controller::accelerate},
                             KeyCase{"S", &Motorcycle_Controller::brake},
                             KeyCase{"Left", &Motorcycle_Controller::left},
                             KeyCase{"D", &Motorcycle_Controller::right}}) {
        kv::input().pressKey(c.key);
        game.frames(1);
        game.gui().btnss();
        game.frames(1);
        EXPECT_FALSE(game.bike().*c.flag) << c.key << ": hidden";
        game.seconds(3.6f);
        EXPECT_TRUE(game.bike().*c.flag) << c.key << ": back";
        const kv::Ref<Motorcycle_Controller> before = Motorcycle_Controller::instance;
        // Replaces the bike while the buttons are shown and the key is still down, so the new bike
        // has to pick up the flag without a fresh press.
        game.gui().CheckReload();
        game.frames(1);
        EXPECT_NE(Motorcycle_Controller::instance, before) << c.key;
        EXPECT_TRUE(game.bike().*c.flag) << c.key << ": the new bike";
        kv::input().releaseKey(c.key);
        game.frames(1);
        EXPECT_FALSE(game.bike().*c.flag) << c.key;
    }
}

// The pause hides the driving buttons too: a throttle held through it drives on "Resume".
TEST_F(DrivingButtonsTest, AThrottleHeldThroughThePauseDrivesOnResume) {
    kv::input().pressKey("Up");
    game.frames(1);
    press("Pause");
    // The flag is cleared by the frame after the pause, not asserted straight after the press; the
    // same goes for its return on Resume.
    game.frames(1);
    EXPECT_FALSE(game.bike().accelerate);
    press("Resume");
    game.frames(1);
    EXPECT_TRUE(game.bike().accelerate);
    kv::input().releaseKey("Up");
    game.frames(1);
}

}  // namespace
