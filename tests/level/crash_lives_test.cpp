// One crash after a given saved "crashed", with and without a checkpoint passed:
// the lives shown at the level's start and after the crash, the class-wide lives,
// and what follows (a reload, the rider back at the checkpoint, the continue
// offer, the fail panel, or nothing).
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/level_run.h"

namespace {

using adverts::filling;
using adverts::RunSettings;
using level_test::LevelRun;

enum class Then { reload, offer, failPanel, nothing };

struct Case {
    int crashedBefore;
    std::string livesAtStart;   // lifecount at the level's start
    std::string heartsAtStart;  // the icons then, as heartsShown says them
    std::string livesAfter;     // lifecount after the crash
    std::string heartsAfter;
    int lifessAfter;
    Then then;
};

const Case cases[] = {
    {0, "3", "3", "2", "2", 2, Then::reload},
    {1, "2", "2", "1", "1", 1, Then::reload},
    {2, "1", "1", "0", "0", 0, Then::offer},
    // A count of 3 at the start is a continue granted: the icons show the life it bought (the
    // label keeps the 0 the third crash left), and the crash that ends it leaves them as they
    // were behind the fail panel.
    {3, "0", "1 and 0 lost", "0", "1 and 0 lost", 0, Then::failPanel},
    {4, "0", "0", "0", "0", 0, Then::nothing},
    {5, "0", "0", "0", "0", 0, Then::nothing},
    // A damaged store: a negative count is a fresh attempt, a huge one the attempt's end.
    {-3, "3", "3", "2", "2", 2, Then::reload},
    {INT_MAX, "0", "0", "0", "0", 0, Then::nothing},
};

// The life icons shown, as the label would say them; and whether the lost-life icons make up
// the rest of the three.
std::string heartsShown(GUIController& gui) {
    const int hearts = gui.img1->activeSelf() + gui.img2->activeSelf() + gui.img3->activeSelf();
    const int lost =
        gui.lifeminus1->activeSelf() + gui.lifeminus2->activeSelf() + gui.lifeminus3->activeSelf();
    std::string shown = std::to_string(hearts);
    if (hearts + lost != 3) shown += " and " + std::to_string(lost) + " lost";
    return shown;
}

std::string describe(const Case& c, bool checkpoint) {
    return "crashed before " + std::to_string(c.crashedBefore) +
           (checkpoint ? ", checkpoint passed" : ", no checkpoint");
}

TEST(CrashLives, EachSavedCountLeadsToItsLivesAndWhatFollows) {
    for (const bool checkpoint : {false, true}) {
        for (const Case& c : cases) {
            const std::string name = describe(c, checkpoint);
            LevelRun run;
            run.start(c.crashedBefore);
            const kv::Ref<GUIController> gui = &run.gui();
            const kv::Ref<kv::GameObject> firstBike = gui->Bike1;
            EXPECT_EQ(gui->lifecount->text, c.livesAtStart) << name;
            EXPECT_EQ(heartsShown(*gui), c.heartsAtStart) << name << ": the icons at the start";
            if (checkpoint) run.passCheckpoint();
            const int lifessBefore = GUIController::lifess;

            run.crash();
            EXPECT_TRUE(Motorcycle_Controller::crash) << name;
            EXPECT_EQ(gui->lifecount->text, c.livesAfter) << name;
            EXPECT_EQ(heartsShown(*gui), c.heartsAfter) << name << ": the icons after the crash";
            EXPECT_EQ(GUIController::lifess, c.then == Then::nothing ? lifessBefore : c.lifessAfter)
                << name;
            const bool counted = c.then == Then::reload || c.then == Then::offer;
            EXPECT_EQ(gui->controlBtn->activeSelf(), !counted) << name << ": buttons hidden";
            EXPECT_EQ(gui->isFall, c.then != Then::nothing) << name;
            EXPECT_EQ(gui->LevelFailPanel->activeSelf(), c.then == Then::failPanel) << name;

            run.game->seconds(0.45f);
            EXPECT_FALSE(gui->RewardVideoPanel->activeSelf()) << name;
            run.game->seconds(0.1f);
            EXPECT_EQ(gui->RewardVideoPanel->activeSelf(), c.then == Then::offer) << name;

            run.game->seconds(1.5f);  // 2.05 s after the crash
            if (c.then == Then::reload && !checkpoint) {
                EXPECT_FALSE(gui) << name << ": the level reloaded";
                EXPECT_EQ(run.store().getInt("Respawn"), 1) << name;
                EXPECT_EQ(Motorcycle_Controller::score, 0) << name;
                EXPECT_EQ(run.gui().lifecount->text, c.livesAfter) << name << ": after the reload";
                EXPECT_EQ(heartsShown(run.gui()), c.heartsAfter) << name << ": the icons after it";
            } else if (c.then == Then::reload) {
                EXPECT_EQ(GUIController::instance, gui) << name << ": the scene stays";
                EXPECT_TRUE(gui->Bike1) << name << ": a new bike";
                EXPECT_FALSE(firstBike) << name << ": the crashed one went";
                EXPECT_FALSE(gui->isFall) << name;
                EXPECT_EQ(run.store().getInt("Respawn"), 0) << name;
            } else {
                EXPECT_EQ(GUIController::instance, gui) << name;
                ASSERT_TRUE(firstBike) << name;
                EXPECT_EQ(gui->Bike1, firstBike) << name << ": nobody is put back";
            }
            run.game->seconds(1.6f);  // 3.65 s after the crash
            if (gui) {
                EXPECT_TRUE(gui->controlBtn->activeSelf()) << name << ": buttons back";
            }
        }
    }
}

TEST(CrashLives, TheCountIsSavedAtOnceAndTheFourthCrashEndsTheAttempt) {
    const int expected[] = {1, 2, 3, 0};
    for (int before = 0; before < 4; ++before) {
        LevelRun run;
        run.start(before);
        run.crash();
        EXPECT_EQ(run.store().getInt("crashed"), expected[before]) << before;
        EXPECT_EQ(run.body().count, before + 1) << before;
    }
}

// The crash sounds play at every counted crash, a later touch is no second crash.
TEST(CrashLives, ATouchWhileDownChangesNothing) {
    LevelRun run;
    run.start();
    run.crash();
    EXPECT_TRUE(run.body().bonesCrackSC->isPlaying());
    EXPECT_TRUE(run.body().hitSC->isPlaying());
    EXPECT_TRUE(run.body().oohCrowdSC->isPlaying());
    run.crash();
    run.touch("Finish");
    EXPECT_EQ(run.store().getInt("crashed"), 1);
    EXPECT_FALSE(BodyTrigger::finish);
}

// The life icons one by one: the life icons 1 to 3, then the lost-life icons 1 to 3, each its
// number when shown and "-" when hidden.
std::string iconsShown(GUIController& gui) {
    std::string shown;
    for (const auto& icon :
         {gui.img1, gui.img2, gui.img3, gui.lifeminus1, gui.lifeminus2, gui.lifeminus3}) {
        if (shown.size() == 3) shown += ' ';
        shown += icon->activeSelf() ? char('1' + shown.size() % 4) : '-';
    }
    return shown;
}

// The level scene loaded again within an attempt shows the lives the attempt has left: after
// crash 1 or 2, and after a continue, which buys one more crash whether its video was watched
// to the end or skipped. The label keeps the count the last crash left.
TEST(CrashLives, AfterAReloadTheIconsShowTheLivesLeft) {
    enum class Way { crash, savedBefore, videoFinished, videoSkipped };
    struct Case {
        Way way;
        int crashedBefore;  // saved when the level starts
        int crashedAfter;   // saved once the level has loaded again
        std::string label;
        int lifess;
        std::string icons;
    };
    const Case table[] = {
        {Way::crash, 0, 1, "2", 2, "-23 1--"},        {Way::crash, 1, 2, "1", 1, "--3 12-"},
        {Way::savedBefore, 3, 3, "0", 0, "-2- ---"},  {Way::videoFinished, 2, 3, "0", 0, "-2- ---"},
        {Way::videoSkipped, 2, 3, "0", 0, "-2- ---"},
    };
    for (const Case& c : table) {
        RunSettings settings;
        settings.videos = filling();
        settings.videos.videoResult =
            c.way == Way::videoSkipped ? kv::ShowResult::skipped : kv::ShowResult::finished;
        LevelRun run(settings);
        run.start(c.crashedBefore);
        const kv::Ref<GUIController> firstScene = &run.gui();
        const std::string name =
            "from " + std::to_string(c.crashedBefore) + " by way " + std::to_string(int(c.way));
        if (c.way == Way::crash) {
            run.crash();
            run.game->seconds(2.05f);
        } else if (c.way != Way::savedBefore) {
            run.crash();
            run.game->seconds(0.5f);
            run.gui().OnButtonPress("Reward");
            run.videos.update(settings.videos.videoSeconds);
            run.game->frames(2);
        }
        if (c.way != Way::savedBefore) {
            EXPECT_FALSE(firstScene) << name << ": reloaded";
            EXPECT_EQ(run.store().getInt("Respawn"), 1) << name;
        }
        EXPECT_EQ(run.store().getInt("crashed"), c.crashedAfter) << name;
        EXPECT_EQ(run.gui().lifecount->text, c.label) << name;
        EXPECT_EQ(GUIController::lifess, c.lifess) << name;
        EXPECT_EQ(iconsShown(run.gui()), c.icons) << name;
    }
}

// An app restarted in the middle of an attempt still shows the lives left.
TEST(CrashLives, AfterAnAppRestartTheLivesComeFromTheSavedCount) {
    LevelRun run;
    GUIController::lifess = 0;  // a new run of the app
    run.start(2);
    EXPECT_EQ(run.gui().lifecount->text, "1");
    EXPECT_EQ(GUIController::lifess, 1);
}

}  // namespace
