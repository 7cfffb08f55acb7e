// The best ride of each level: kept only when a win is faster, whole after a kill mid-write,
// and shown with the won ride's time on the complete panel of the real level scene.
#include "app/best_rides.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/killed_child.h"
#include "app/temp_folder.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

// A ride of level `level` lasting `frames` frames of `seconds` each, a key pressed each frame
// when `bulky` (so the file is large and each frame a line of its own).
Ride rideOf(int level, int frames, float seconds, bool bulky = false) {
    Ride ride;
    ride.level = level;
    for (int k = 0; k < frames; ++k) {
        RideFrame frame{seconds, {}};
        if (bulky)
            frame.events.push_back(InputEvent::ofKey(
                k % 2 ? InputEvent::Kind::keyUp : InputEvent::Kind::keyDown, "Up"));
        ride.frames.push_back(std::move(frame));
    }
    return ride;
}

struct Offer {
    int level;
    int frames;             // of 1/4 s
    double keptSeconds;     // the level's best afterwards
    double otherLevelBest;  // level 2's best afterwards, 0 for none
};

TEST(BestRidesTest, AWinIsKeptOnlyWhenFasterThanTheLevelsBestAndEachLevelKeepsItsOwn) {
    temp::TempFolder folder;
    BestRides best(folder.path());
    EXPECT_FALSE(best.bestSeconds(1));
    const std::vector<Offer> offers = {
        {1, 80, 20, 0},    // the first win is the best
        {1, 100, 20, 0},   // slower: the best stays
        {1, 80, 20, 0},    // as fast: the best stays
        {2, 200, 50, 50},  // another level keeps its own
        {1, 60, 15, 50},   // faster: replaced
    };
    for (const Offer& offer : offers) {
        SCOPED_TRACE(::testing::Message()
                     << "level " << offer.level << ", " << offer.frames << " frames");
        best.offerWin(rideOf(offer.level, offer.frames, 0.25f));
        EXPECT_DOUBLE_EQ(*best.lastWinSeconds(), offer.frames * 0.25);
        EXPECT_DOUBLE_EQ(*best.bestSeconds(offer.level), offer.keptSeconds);
        // What a later run reads from the files.
        const BestRides later(folder.path());
        EXPECT_DOUBLE_EQ(*later.bestSeconds(offer.level), offer.keptSeconds);
        if (offer.otherLevelBest > 0) {
            EXPECT_DOUBLE_EQ(*later.bestSeconds(2), offer.otherLevelBest);
        }
        EXPECT_DOUBLE_EQ(rideSeconds(readRideFile(best.fileOf(offer.level).string())),
                         offer.keptSeconds);
    }
    EXPECT_EQ(best.fileOf(1), folder.path() / "best" / "level01.ride");
    EXPECT_FALSE(best.bestSeconds(3));
}

TEST(BestRidesTest, ABestFileThatIsNoRideCountsAsNoneAndTheNextWinReplacesIt) {
    temp::TempFolder folder;
    fs::create_directories(folder.path() / "best");
    temp::writeBytes(folder.path() / "best" / "level04.ride", "korvane-ride 1\nphysics 1\nlev");
    BestRides best(folder.path());
    EXPECT_FALSE(best.bestSeconds(4));
    best.offerWin(rideOf(4, 120, 0.25f));
    EXPECT_DOUBLE_EQ(*BestRides(folder.path()).bestSeconds(4), 30);
}

TEST(BestRidesTest, AGameKilledWhileWritingAFasterRideKeepsTheOldBestWhole) {
    temp::TempFolder folder;
    const fs::path bestFile = folder.path() / "best" / "level01.ride";
    BestRides(folder.path()).offerWin(rideOf(1, 80, 0.25f));
    const std::string oldBest = temp::readBytes(bestFile);
    // Tens of megabytes: the kill lands while the temporary file beside the best is written.
    const Ride faster = rideOf(1, 1'000'000, 0.00001f, true);
    runInAKilledChild([&] {
        std::thread killer([&] {
            for (;;) {
                for (const auto& entry : fs::directory_iterator(bestFile.parent_path()))
                    if (entry.path().filename().string().starts_with("level01.ride."))
                        killThisProcess();
                std::this_thread::yield();
            }
        });
        BestRides(folder.path()).offerWin(faster);
        killThisProcess();  // too late: the faster ride is whole, and the check below fails
    });
    EXPECT_EQ(temp::readBytes(bestFile), oldBest);
    EXPECT_DOUBLE_EQ(*BestRides(folder.path()).bestSeconds(1), 20);
}

// The real game: level 1 won as tests/scripts/level_win.txt rides it (19.35 s), with the best
// the data folder held before; the script's own checks of the two labels give way to the case's.
struct KeptBest {
    const char* name;
    int frames;  // of the ride kept before the win, of 1/4 s; 0 for none
    const char* bestLabel;
    double bestAfter;
};

std::string winScript(const std::string& bestLabel) {
    const std::string ride =
        temp::readBytes(std::string(KORVANE_SOURCE_DIR) + "/tests/scripts/level_win.txt");
    std::string script;
    size_t at = 0;
    while (at < ride.size()) {
        const size_t end = std::min(ride.find('\n', at), ride.size());
        const std::string line = ride.substr(at, end - at);
        if (!line.starts_with("expect-label GUIController.RideTime") &&
            !line.starts_with("expect-label GUIController.BestTime"))
            script += line + "\n";
        at = end + 1;
    }
    return script + "expect-label GUIController.RideTime Time 19.35 s\n" +
           "expect-label GUIController.BestTime " + bestLabel + "\n";
}

class WonLevel : public ::testing::TestWithParam<KeptBest> {};

TEST_P(WonLevel, TheCompletePanelShowsTheRidesTimeAndTheBestKeptAfterIt) {
    temp::TempFolder folder;
    const fs::path data = folder.path() / "data";
    if (GetParam().frames > 0) BestRides(data).offerWin(rideOf(1, GetParam().frames, 0.25f));
    const fs::path script = folder.path() / "win.txt";
    temp::writeBytes(script, winScript(GetParam().bestLabel));
    const fs::path errors = folder.path() / "stderr.txt";
    const std::string command = std::string("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ") +
                                KORVANE_BINARY + " --headless --data-dir " + data.string() +
                                " --script " + script.string() + " 2>" + errors.string();
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << temp::readBytes(errors);
    EXPECT_NEAR(*BestRides(data).bestSeconds(1), GetParam().bestAfter, 1e-3);
    if (GetParam().frames > 0) return;
    // The kept win is a whole ride: replayed, it reaches the finish in its recorded state.
    const std::string replay = std::string("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ") +
                               KORVANE_BINARY + " --headless --replay " +
                               BestRides(data).fileOf(1).string() + " >/dev/null 2>" +
                               errors.string();
    const int replayed = std::system(replay.c_str());
    EXPECT_TRUE(WIFEXITED(replayed) && WEXITSTATUS(replayed) == 0) << temp::readBytes(errors);
}

INSTANTIATE_TEST_SUITE_P(KeptBefore, WonLevel,
                         ::testing::Values(KeptBest{"none", 0, "Best 19.35 s", 19.35},
                                           KeptBest{"a_faster_one", 20, "Best 5.00 s", 5},
                                           KeptBest{"a_slower_one", 400, "Best 19.35 s", 19.35}),
                         [](const ::testing::TestParamInfo<KeptBest>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kv::test
