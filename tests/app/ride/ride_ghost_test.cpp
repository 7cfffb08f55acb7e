// The ghost of a level's best ride on the real level scene: its track ends where the ride did,
// it rides to that end beside the player without changing the player's ride by a bit, the menu's
// switch turns it off for good, and a pose file it cannot use shows no ghost.
#include "app/ride/ride_ghost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/ride/best_rides.h"
#include "app/ride/bike_parts.h"
#include "app/ride/ghost_setting_file.h"
#include "app/ride/ride_player.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_system.h"
#include "state/ghost_setting.h"
#include "support/game_harness.h"
#include "support/kept_win.h"
#include "support/temp_folder.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

// A data folder where the game itself won level 1 (support/kept_win.h): its best ride and the
// poses sampled along it. Copied once for the suite.
class GhostTest : public ::testing::Test {
  protected:
    // GoogleTest runs this once before the first test of the suite. The tests share the folder and
    // must only read from it; the one that damages a pose file works on its own copy.
    static void SetUpTestSuite() {
        won_ = new temp::TempFolder;
        fs::copy(keptWinOfLevel1(), won_->path(), fs::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        delete won_;
        won_ = nullptr;
    }
    static const fs::path& wonData() { return won_->path(); }

    struct Replayed {
        korvane::RideOutcome outcome;
        uint64_t endStateHash;
    };

    // The level's best ride replayed on the real level scene, with the ghost of `data` when
    // given; `eachFrame` runs after every frame.
    static Replayed replayBest(const fs::path* data, const korvane::GhostSetting& setting,
                               const std::function<void(gameplay::Game&)>& eachFrame = {}) {
        // Replays the ride through the real engine, taking each frame's length from the player,
        // and returns the outcome with the hash of the end state. With no data the ghost's system
        // is not added at all; with data it runs, and the setting decides whether a ghost is
        // shown.
        korvane::Ride ride =
            korvane::readRideFile(korvane::BestRides(wonData()).fileOf(1).string());
        gameplay::Game game;
        // These values have to be in the store before the scene loads, and have to be read from
        // the ride before it is moved into the player.
        game.store().setInt("LevelNumber", ride.level);
        game.store().setInt("SelectedHero", ride.hero);
        game.store().setInt("SelectedBike", ride.bike);
        ui::UiSystem ui;
        InputSystem inputFrames;
        korvane::RidePlayer player(std::move(ride), ui);
        const korvane::BestRides best(data ? *data : wonData());
        korvane::RideGhost ghost(best, setting);
        Engine& engine = game.engine();
        // The order is deliberate: the player comes first, then the systems for the menus and
        // input, and the ghost last. They are taken out in the opposite order.
        for (EngineSystem* s : std::initializer_list<EngineSystem*>{&player, &ui, &inputFrames})
            engine.addSystem(s);
        if (data) engine.addSystem(&ghost);
        // Read from the player's ride, as the local one has been moved from.
        engine.time().timeScale = player.ride().timeScale;
        game.loadScene("Main");
        while (!player.done()) {
            engine.runFrame(player.nextFrameSeconds());
            // An empty function is skipped, since calling one would throw. A fatal assertion
            // inside the callback leaves only the callback, and the replay goes on.
            if (eachFrame) eachFrame(game);
        }
        // The systems are locals that are destroyed before the game, so the engine must let go of
        // them here. The ghost is in the list even when it was not added, which removeSystem has
        // to accept.
        for (EngineSystem* s :
             std::initializer_list<EngineSystem*>{&ghost, &inputFrames, &ui, &player})
            engine.removeSystem(s);
        return {player.outcome(), player.endStateHash()};
    }

    // The ghost's object now: null when none was spawned.
    static GameObject* ghostOf(gameplay::Game& game) { return game.world().findByPath("Ghost"); }

    // Keeps the switch in memory, so a test can choose it without a file.
    class Shown final : public korvane::GhostSetting {
      public:
        explicit Shown(bool shown) : shown_(shown) {}
        bool shown() const override { return shown_; }
        void setShown(bool shown) override { shown_ = shown; }

      private:
        bool shown_;
    };

    static temp::TempFolder* won_;
};

temp::TempFolder* GhostTest::won_ = nullptr;

TEST_F(GhostTest, TheTrackEndsWhereTheBestRideEndsWhenReplayed) {
    const korvane::BestRides best(wonData());
    const korvane::PoseTrack track = korvane::readPoseTrackFile(best.posesFileOf(1));
    // Ties the poses to the ride they were sampled from.
    EXPECT_EQ(track.rideEndStateHash, *best.bestEndState(1));
    // Fatal, because the last check takes part 0 for the body.
    ASSERT_EQ(track.parts.front(), "Body");
    EXPECT_NEAR(track.endSeconds(), *best.bestSeconds(1), 1e-3) << "a ride without a pause";
    EXPECT_NEAR(double(track.sampleCount()), track.endSeconds() * 30, 2) << "30 a second";

    Vec3 bikeAtEnd{0};
    const Shown off(false);
    // Overwritten after each frame, so it ends up holding the position in the last one.
    const auto player = replayBest(nullptr, off, [&](gameplay::Game& game) {
        bikeAtEnd = game.object("Motor/Body").position();
    });
    EXPECT_EQ(player.outcome, korvane::RideOutcome::finished);
    EXPECT_EQ(track.pose(track.sampleCount() - 1, 0).position, bikeAtEnd)
        << "bit for bit, where the replayed ride reached the finish";
}

TEST_F(GhostTest, TheGhostRidesBesideThePlayerToTheEndAndLeavesThePlayersRideAsItWas) {
    const korvane::Ride best =
        korvane::readRideFile(korvane::BestRides(wonData()).fileOf(1).string());
    const Shown on(true), off(false);
    const fs::path data = wonData();
    int framesWithGhost = 0;
    bool anyBody = false;
    // The starting values are far apart, so the comparison at the end cannot pass if the callback
    // never ran.
    Vec3 ghostAtEnd{1e9f}, bikeAtEnd{0};
    const auto withGhost = replayBest(&data, on, [&](gameplay::Game& game) {
        GameObject* ghost = ghostOf(game);
        ASSERT_NE(ghost, nullptr);
        ASSERT_EQ(ghost->children().size(), 15u) << "a part for each of the bike's bodies";
        // Adds 1 for each frame in which the ghost is active, so the sum equals the ride's frame
        // count only if it was shown in all of them.
        framesWithGhost += ghost->activeInHierarchy();
        for (GameObject* part : ghost->children())
            for (GameObject* mesh : part->children())
                anyBody = anyBody || mesh->components().size() != 1;
        ghostAtEnd = ghost->children().front()->position();
        bikeAtEnd = game.object("Motor/Body").position();
    });
    // The ghost's system is present here too, only switched off. Both runs have to end in the
    // recorded state, bit for bit.
    const auto without = replayBest(&data, off);
    EXPECT_FALSE(anyBody) << "each of the ghost's meshes carries its renderer and nothing else";
    EXPECT_EQ(size_t(framesWithGhost), best.frames.size()) << "shown to the finish";
    EXPECT_EQ(ghostAtEnd, bikeAtEnd + korvane::RideGhost::lane)
        << "the same ride, so the same place at the finish, in its lane behind the bike";
    for (const Replayed& run : {withGhost, without}) {
        EXPECT_EQ(run.outcome, korvane::RideOutcome::finished);
        EXPECT_EQ(run.endStateHash, best.endStateHash);
    }
}

TEST_F(GhostTest, TheSwitchTurnedOffShowsNoGhostAndIsKeptForTheNextRun) {
    temp::TempFolder folder;
    {
        // This object is gone before the next one is made, so the value read later can only have
        // come from the folder.
        korvane::GhostSettingFile switchOff(folder.path());
        EXPECT_TRUE(switchOff.shown()) << "shown before the player turns it off";
        switchOff.setShown(false);
    }
    const korvane::GhostSettingFile later(folder.path());
    EXPECT_FALSE(later.shown());
    const fs::path data = wonData();
    // The folder still holds a good pose file, so only the switch keeps the ghost away.
    replayBest(&data, later, [](gameplay::Game& game) { EXPECT_EQ(ghostOf(game), nullptr); });
}

// One way to spoil the text of a pose file, changed in place. A text left empty stands for a file
// that is not there.
struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
};

TEST_F(GhostTest, APoseFileTheGhostCannotUseShowsNoGhostAndTheRideGoesOn) {
    const std::string poses = temp::readBytes(korvane::BestRides(wonData()).posesFileOf(1));
    // The first two no longer parse. The next two do: one has a hash with its first four digits
    // replaced, which no longer matches the ride, the other a part name the bike lacks. The 7 and
    // 5 skip "sample " and "ride ", and 15 is the length of "part Rider/Hips".
    const std::vector<Damage> damages = {
        {"truncated", [](std::string& t) { t.resize(t.size() / 2); }},
        {"a number that is none",
         [](std::string& t) { t.replace(t.find("sample ") + 7, 4, "x.yz"); }},
        {"the poses of another ride",
         [](std::string& t) { t.replace(t.find("ride ") + 5, 4, "0000"); }},
        {"a part the bike does not have",
         [](std::string& t) { t.replace(t.find("part Rider/Hips"), 15, "part Rider/Tail"); }},
        {"no pose file at all", [](std::string& t) { t.clear(); }},
    };
    const Shown on(true);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        temp::TempFolder folder;
        // Copies the ride along with its poses, so each case starts from a whole folder and has a
        // ride to replay.
        fs::copy(wonData() / "best", folder.path() / "best");
        std::string text = poses;
        damage.apply(text);
        const fs::path file = korvane::BestRides(folder.path()).posesFileOf(1);
        if (text.empty())
            fs::remove(file);
        else
            temp::writeBytes(file, text);
        const fs::path data = folder.path();
        const auto player =
            replayBest(&data, on, [](gameplay::Game& game) { ASSERT_EQ(ghostOf(game), nullptr); });
        // The ride has to reach its finish even though the ghost could not be made.
        EXPECT_EQ(player.outcome, korvane::RideOutcome::finished);
    }
}

}  // namespace
}  // namespace kv::test
