// The medals won, kept beside the best rides in a real data folder: their times set by the
// level's kept ride, a better medal replacing a worse one and never the other way, a damaged file
// counting as none; and the real game keeping the medal its win earned.
#include "app/ride/won_medals.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_folder.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

// The folder of the game's own kept rides, from which both the code under test and the expected
// times are read.
const fs::path keptRides = fs::path(KORVANE_SOURCE_DIR) / "assets/rides";

// A win with a level and a time; the two optional fields stay empty.
korvane::LevelWin winIn(int level, double seconds) {
    return korvane::LevelWin{level, seconds, std::nullopt, std::nullopt};
}

// Works out the expected times from the ride file itself, so no seconds are written into the tests
// and a new kept ride needs no change here. Level 3 reads level03.ride.
korvane::MedalTimes keptTimesOf(int level) {
    const fs::path ride = keptRides / fmt::format("level{:02}.ride", level);
    return korvane::medalTimesOf(korvane::rideSeconds(korvane::readRideFile(ride.string())));
}

// The order of the members matters: they are built from top to bottom, data from folder and best
// from data. The data folder is only named here; a test that needs it on disk first creates it.
class WonMedalsTest : public ::testing::Test {
  protected:
    temp::TempFolder folder;
    const fs::path data = folder.path() / "data";
    const korvane::BestRides best{data};
};

TEST_F(WonMedalsTest, EachLevelsTimesFollowItsKeptRide) {
    const korvane::WonMedals medals(best, keptRides);
    // Level 1 needs the leading zero in its file name, 12 and 30 don't. The levels 0 and 31 below
    // lie just outside the range.
    for (const int level : {1, 12, 30}) {
        const std::optional<korvane::MedalTimes> times = medals.medalTimes(level);
        // Fatal, because the optional is dereferenced next.
        ASSERT_TRUE(times) << "level " << level;
        EXPECT_DOUBLE_EQ(times->gold, keptTimesOf(level).gold) << "level " << level;
        EXPECT_DOUBLE_EQ(times->silver, keptTimesOf(level).silver) << "level " << level;
    }
    EXPECT_EQ(medals.medalTimes(0), std::nullopt);
    EXPECT_EQ(medals.medalTimes(31), std::nullopt);
}

TEST_F(WonMedalsTest, ALevelWithoutAKeptRideHasNoTimesAndKeepsNoMedal) {
    const korvane::WonMedals medals(best, folder.path() / "no rides");
    EXPECT_EQ(medals.medalTimes(1), std::nullopt);
    korvane::WonMedals(best, folder.path() / "no rides").offerWin(winIn(1, 1));
    // fileOf() gives a path for a level without times as well, so the test can ask whether
    // anything was written there.
    EXPECT_FALSE(fs::exists(medals.fileOf(1)));
}

TEST_F(WonMedalsTest, ABetterMedalReplacesTheKeptOneBesideTheBestRides) {
    const korvane::MedalTimes times = keptTimesOf(3);
    korvane::WonMedals medals(best, keptRides);
    EXPECT_EQ(medals.wonMedal(3), korvane::Medal::none);
    // Five seconds slower than the silver time still earns bronze.
    medals.offerWin(winIn(3, times.silver + 5));
    EXPECT_EQ(medals.wonMedal(3), korvane::Medal::bronze);
    EXPECT_EQ(medals.fileOf(3), best.folder() / "level03.medal");
    // A new object on the same folders has to take the medal from the file, so this checks what
    // was written and not what the first object may remember.
    EXPECT_EQ(korvane::WonMedals(best, keptRides).wonMedal(3), korvane::Medal::bronze)
        << "read back from the data folder";

    // Exactly the gold time: the limit itself still earns the medal, as it does for silver.
    medals.offerWin(winIn(3, times.gold));
    EXPECT_EQ(korvane::WonMedals(best, keptRides).wonMedal(3), korvane::Medal::gold);
    medals.offerWin(winIn(3, times.silver));
    EXPECT_EQ(medals.wonMedal(3), korvane::Medal::gold) << "a slower win takes no medal away";
    EXPECT_EQ(korvane::WonMedals(best, keptRides).wonMedal(3), korvane::Medal::gold);
    EXPECT_EQ(korvane::WonMedals(best, keptRides).wonMedal(4), korvane::Medal::none);
}

TEST_F(WonMedalsTest, AMedalFileThatNamesNoMedalCountsAsNoneAndTheNextWinWritesIt) {
    fs::create_directories(best.folder());
    korvane::WonMedals medals(best, keptRides);
    // Well-formed text with an unknown medal name; the file for level 5 below is broken in its
    // syntax instead. Both have to read as none without an error reaching the caller.
    temp::writeBytes(medals.fileOf(2), "[medal]\nwon = \"platinum\"\n");
    EXPECT_EQ(medals.wonMedal(2), korvane::Medal::none);
    temp::writeBytes(medals.fileOf(5), "[medal\nwon =");
    EXPECT_EQ(medals.wonMedal(5), korvane::Medal::none);
    // With the damaged file counting as none, a silver win is an improvement and replaces it.
    medals.offerWin(winIn(2, keptTimesOf(2).silver));
    EXPECT_EQ(korvane::WonMedals(best, keptRides).wonMedal(2), korvane::Medal::silver);
}

TEST_F(WonMedalsTest, ABestFolderThatIsALinkKeepsNoMedal) {
    fs::create_directories(folder.path() / "elsewhere");
    // The data folder has to exist before the link can be made, and best.folder() must not exist
    // yet, or creating the link would throw.
    fs::create_directories(data);
    fs::create_symlink(folder.path() / "elsewhere", best.folder());
    korvane::WonMedals medals(best, keptRides);
    medals.offerWin(winIn(1, 1));
    EXPECT_EQ(medals.wonMedal(1), korvane::Medal::none);
    // The win must not be written through the link into the folder it points to.
    EXPECT_TRUE(fs::is_empty(folder.path() / "elsewhere"));
}

// The real game won level 1 through a respawn at its checkpoint: the medal that win's time earns
// is kept, and the saved keys hold nothing of it.
TEST_F(WonMedalsTest, TheGameKeepsTheMedalItsWinEarned) {
    const fs::path errors = folder.path() / "stderr.txt";
    const std::string command = std::string("ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ") +
                                KORVANE_BINARY + " --headless --data-dir " + data.string() +
                                " --script " + KORVANE_SOURCE_DIR +
                                "/tests/scripts/level_checkpoint_win.txt 2>" + errors.string();
    const int status = std::system(command.c_str());
    // std::system() returns a wait status, whose exit code means something only if the process
    // exited by itself. Fatal, because the best time dereferenced below exists only after a win.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << temp::readBytes(errors);
    const korvane::BestRides kept(data);
    // Worked out from the best time the game saved, so the test doesn't depend on how fast the
    // scripted win is.
    const korvane::Medal earned = korvane::medalFor(*kept.bestSeconds(1), keptTimesOf(1));
    EXPECT_EQ(korvane::WonMedals(kept, keptRides).wonMedal(1), earned);
    // Without this, a game that kept no medal could pass by matching an expected none.
    EXPECT_NE(earned, korvane::Medal::none);
    EXPECT_EQ(temp::readBytes(data / "saved-keys.db").find("medal"), std::string::npos);
}

}  // namespace
}  // namespace kv::test
