// Putting the rider back: a new bike at the last checkpoint (upright, with the
// score saved there, the lives and flip coins untouched), or a reload of the
// level when none was passed in this scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "level/triggers.h"
#include "platform/render/mesh_renderer.h"
#include "support/level_run.h"

namespace {

using level_test::LevelRun;

// The chime is the probe here: it is stopped after the first pass, so a sound playing later could
// only come from another activation.
TEST(Checkpoints, ThePassSavesTheScoreAndColoursItsOwnMarkerOnce) {
    LevelRun run;
    run.start();
    kv::MeshRenderer& marker =
        *run.game->object("Checkpoint/Marker").getComponent<kv::MeshRenderer>();
    Motorcycle_Controller::score = 250;
    run.passCheckpoint();
    EXPECT_EQ(Checkpoint::lastPoint.get(), &run.game->object("Checkpoint"));
    // The green must sit on a material of the marker's own; tinting a shared one would colour
    // whatever else draws with it.
    EXPECT_TRUE(marker.hasOwnMaterial());
    EXPECT_EQ(marker.drawnMaterial().color, kv::Color(0, 1, 0, 1));
    auto& sound = *run.game->object("Checkpoint").getComponent<kv::SoundSource>();
    EXPECT_TRUE(sound.isPlaying());
    sound.stop();
    Motorcycle_Controller::score = 400;
    run.passCheckpoint();
    EXPECT_FALSE(sound.isPlaying()) << "the current checkpoint again changes nothing";
    // Only the tagged part counts.
    run.touch("Checkpoint");
    EXPECT_FALSE(sound.isPlaying());
}

// The current bike's body (tagged "Player") passes the checkpoint object on `path`.
void pass(LevelRun& run, const std::string& path) {
    // Hands the entry straight to the world, so no ride or physics step is needed. The body is
    // looked up on each call because a respawn replaces the bike, and one kept from before would
    // be gone.
    kv::GameObject& checkpoint = run.game->object(path);
    kv::GameObject& body = run.game->bike().body->gameObject();
    run.game->world().deliverTriggerEntry(checkpoint, *checkpoint.getComponent<kv::Collider>(),
                                          body, *body.getComponent<kv::Collider>());
}

// Two checkpoints, A and B, passed in turn: the rider comes back at B, the last passed. Ridden
// back through A, A is the last point again, with its chime once and a fresh save of the score,
// and B keeps its colour: markers are never switched back.
TEST(Checkpoints, OfTwoTheLastPassedPutsTheRiderBackAndAnEarlierOneCanBeLastAgain) {
    LevelRun run;
    run.start();
    kv::GameObject& a = run.game->object("Checkpoint");
    kv::GameObject& b = run.game->object("Checkpoint B");
    auto& chimeA = *a.getComponent<kv::SoundSource>();
    auto& chimeB = *b.getComponent<kv::SoundSource>();
    const auto colour = [&](const char* path) {
        return run.game->object(path).getComponent<kv::MeshRenderer>()->drawnMaterial().color;
    };
    const kv::Color activated(0, 1, 0, 1);

    // Each pass gets a score of its own (100 at A, 250 at B, 400 at A again), so the score after a
    // respawn tells which pass it was restored from.
    Motorcycle_Controller::score = 100;
    pass(run, "Checkpoint");
    Motorcycle_Controller::score = 250;
    pass(run, "Checkpoint B");
    EXPECT_EQ(Checkpoint::lastPoint.get(), &b);
    EXPECT_TRUE(chimeB.isPlaying());
    // Both chimes are silenced before the crash, so that one heard after the respawn would mean
    // that placing the new bike counted as a pass.
    chimeA.stop();
    chimeB.stop();

    run.crash();
    // The countdown after a crash has to run out first; 2.05 s is enough for the new bike to be
    // standing.
    run.game->seconds(2.05f);
    ASSERT_TRUE(run.gui().Bike1);
    EXPECT_EQ(run.gui().Bike1->position(), b.position()) << "back at B";
    EXPECT_EQ(Motorcycle_Controller::score, 250);
    EXPECT_FALSE(chimeB.isPlaying()) << "the new bike at B is no new pass";

    Motorcycle_Controller::score = 400;
    pass(run, "Checkpoint");
    EXPECT_EQ(Checkpoint::lastPoint.get(), &a);
    EXPECT_TRUE(chimeA.isPlaying());
    EXPECT_FALSE(chimeB.isPlaying());
    EXPECT_EQ(colour("Checkpoint/Marker"), activated);
    EXPECT_EQ(colour("Checkpoint B/Marker"), activated) << "B keeps its colour";
    chimeA.stop();
    pass(run, "Checkpoint");
    EXPECT_FALSE(chimeA.isPlaying()) << "the chime plays once";

    // The 900 is earned after the last pass and must be lost: the respawn brings back the 400
    // saved at A, neither this nor B's 250.
    Motorcycle_Controller::score = 900;
    run.crash();
    run.game->seconds(2.05f);
    ASSERT_TRUE(run.gui().Bike1);
    EXPECT_EQ(run.gui().Bike1->position(), a.position()) << "back at A";
    EXPECT_EQ(Motorcycle_Controller::score, 400) << "the score saved at A's second pass";
    // Two crashes in this run, and each takes one from three: 3 - 2 leaves "1".
    EXPECT_EQ(run.gui().lifecount->text, "1");
}

// The run starts with one crash already counted, so the crash here is the second and one life is
// left. The score is 300 at the pass and 900 at the crash, which tells a restored score from one
// merely kept.
TEST(Checkpoints, TheNewBikeStandsUprightAtTheCheckpointWithItsScore) {
    LevelRun run;
    run.start(1);
    GUIController::flipAmount = 150;
    Motorcycle_Controller::score = 300;
    run.passCheckpoint();
    Motorcycle_Controller::score = 900;
    // These references turn empty when their object is destroyed. Taken before the crash, they
    // show that the bike was replaced and not just moved back.
    const kv::Ref<kv::GameObject> oldBike = run.gui().Bike1;
    const kv::Ref<BodyTrigger> oldBody = BodyTrigger::instance;
    run.crash();
    run.game->seconds(2.05f);
    kv::GameObject& bike = *run.gui().Bike1;
    EXPECT_FALSE(oldBike) << "the crashed bike went";
    EXPECT_EQ(bike.position(), run.game->object("Checkpoint").position());
    EXPECT_EQ(bike.rotation(), kv::identityQuat()) << "the checkpoint is turned; the bike is not";
    EXPECT_EQ(Motorcycle_Controller::score, 300);
    EXPECT_FALSE(oldBody);
    // The static instances must follow the new bike, since code that goes through them would
    // otherwise still look for the destroyed one.
    EXPECT_EQ(BodyTrigger::instance.get(), bike.getComponentInChildren<BodyTrigger>());
    EXPECT_EQ(run.body().count, 2);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_EQ(run.gui().lifecount->text, "1");
    EXPECT_EQ(GUIController::lifess, 1);
    EXPECT_EQ(GUIController::flipAmount, 150);
    EXPECT_EQ(Motorcycle_Controller::instance.get(), bike.getComponent<Motorcycle_Controller>());
}

TEST(Reload, KeepsTheCrashCountAndSendsNoSecondLevelStart) {
    LevelRun run;
    run.start();
    Motorcycle_Controller::score = 500;
    run.passCheckpoint();
    // Back to no crashes, so that the single crash below must leave the count at exactly 1 and the
    // lives at 3 - 1 = 2.
    run.store().setInt("crashed", 0);
    run.game->world().loadScene(run.game->world().activeSceneNumber());  // "Restart"-like
    run.game->frames(2);
    EXPECT_FALSE(Checkpoint::lastPoint) << "the checkpoint went with its scene";
    GUIController::flipAmount = 100;
    run.crash();
    // Checked before any time passes: without a checkpoint the score is dropped at the crash
    // itself, not at the reload that follows.
    EXPECT_EQ(Motorcycle_Controller::score, 0);
    run.game->seconds(2.05f);
    EXPECT_EQ(run.store().getInt("Respawn"), 1);
    EXPECT_EQ(run.store().getInt("crashed"), 1);
    EXPECT_EQ(run.gui().lifecount->text, "2");
    EXPECT_EQ(GUIController::flipAmount, 100) << "the attempt's flip coins stay";
    EXPECT_EQ(run.count("level_start"), 2)
        << "the first load and the plain reload, not the respawn";
}

// Controls a scene may bind put the rider back without a checkpoint too: the
// level reloads as after a crash, so the level never stands without a bike.
TEST(Reload, ABoundRespawnWithoutACheckpointReloadsTheLevel) {
    // Three ways into the same respawn: through the GUI, through a Triggers component put on the
    // rider, and through the static reset. Each gets a fresh run, because the call reloads the
    // scene.
    const std::function<void(LevelRun&)> calls[] = {
        [](LevelRun& run) { run.gui().CheckReload(); },
        [](LevelRun& run) {
            run.game->object("Motor/Rider/Torso").addComponent<Triggers>()->CheckReload();
        },
        [](LevelRun&) { Checkpoint::Reset(); },
    };
    for (const auto& call : calls) {
        LevelRun run;
        run.start(1);
        // Belongs to the scene before the call, so it turning empty is the proof that the level
        // was really loaded again.
        const kv::Ref<GUIController> gui = &run.gui();
        Motorcycle_Controller::score = 700;
        call(run);
        // Score and "Respawn" are read before a frame runs, so the call itself must set them; the
        // frames after it are for the reload.
        EXPECT_EQ(Motorcycle_Controller::score, 0);
        EXPECT_EQ(run.store().getInt("Respawn"), 1);
        run.game->frames(2);
        EXPECT_FALSE(gui) << "reloaded";
        EXPECT_TRUE(run.game->world().findWithTag("Motor"));
        // Still 3 - 1 = 2 from the crash the run began with: a respawn asked for by a control
        // costs no life.
        EXPECT_EQ(run.gui().lifecount->text, "2");
    }
}

// With a checkpoint passed, the same call must swap the bike within a frame and with no crash
// before it.
TEST(Reload, ABoundRespawnWithACheckpointReplacesTheBike) {
    LevelRun run;
    run.start();
    run.passCheckpoint();
    const kv::Ref<kv::GameObject> bike = run.gui().Bike1;
    run.gui().CheckReload();
    run.game->frames(1);
    EXPECT_FALSE(bike);
    ASSERT_TRUE(run.gui().Bike1);
    EXPECT_EQ(run.gui().Bike1->position(), run.game->object("Checkpoint").position());
}

// Two crashes are counted at the start, so this one is the third and uses up the lives; the rider
// comes back through the reward instead.
TEST(Respawn, AContinueAtACheckpointComesBackWithoutTheWait) {
    LevelRun run;
    run.start(2);
    run.passCheckpoint();
    run.crash();
    // Well short of the 2.05 s the other tests wait, so the crashed bike is still there to be
    // held.
    run.game->seconds(0.5f);
    const kv::Ref<kv::GameObject> bike = run.gui().Bike1;
    run.gui().OnButtonPress("Reward");
    run.videos.update(1);
    run.game->frames(2);
    EXPECT_FALSE(bike);
    EXPECT_FALSE(run.gui().isFall);
    // The continue does not take the crash back, and "Respawn" stays 0 because the bike returns at
    // the checkpoint without a level reload.
    EXPECT_EQ(run.store().getInt("crashed"), 3);
    EXPECT_EQ(run.store().getInt("Respawn"), 0);
}

TEST(Respawn, AControlMayStopTheCountdown) {
    LevelRun run;
    run.start(2);
    // Stopping must be harmless when nothing is running, and must not keep the later crash from
    // starting its countdown.
    run.body().stopRespawnRoutine();  // no countdown yet: nothing
    run.crash();
    run.game->seconds(0.5f);
    run.body().stopRespawnRoutine();
    run.game->seconds(6);
    // The timer keeps the fill it had when stopped half a second in. Six more seconds neither move
    // it nor bring up the fail panel, and the reward offer stays open.
    EXPECT_FLOAT_EQ(run.gui().rewardTimer->fillAmount, 0.2f);
    EXPECT_FALSE(run.gui().LevelFailPanel->activeSelf());
    EXPECT_TRUE(run.gui().RewardVideoPanel->activeSelf());
}

}  // namespace
