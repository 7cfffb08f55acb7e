// Automation scripts: parsing errors, and runs against a live engine.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/script/script.h"
#include "platform/input/input.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"
#include "platform/window/screen.h"
#include "support/temp_folder.h"
#include "support/test_behaviours.h"

namespace kv {
namespace {

// Each bad script must be refused while it is parsed, before a command of it runs, with a message
// that holds the text given in mentions. The good scripts after the table fix what the parsed
// commands hold.
TEST(ScriptParsing, BadLinesNameFileLineAndTheExpectedForm) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", "demo.txt:2: unknown command \"jump\""},
        {"wait\n", "demo.txt:1: expected \"wait SECONDS\""},
        {"wait soon\n", "demo.txt:1: not a valid number"},
        {"wait -1\n", "demo.txt:1: not a valid number"},
        {"\n\nset-int TotalAmount lots\n", "demo.txt:3: not a valid number"},
        {"expect-int A\n", "demo.txt:1: expected \"expect-int KEY VALUE\""},
        {"screenshot ../../etc/x.png\n", "demo.txt:1: a screenshot is a plain file name"},
        {"wait 1\nscreenshot saved-keys.db\n",
         "demo.txt:2: a screenshot is a plain file name ending "
         "in .png (no folders), got \"saved-keys.db\""},
        {"screenshot saved-keys.db-wal\n", "got \"saved-keys.db-wal\""},
        {"screenshot korvane.log\n", "got \"korvane.log\""},
        {"screenshot analytics.db\n", "got \"analytics.db\""},
        {"screenshot screenshots/x.png\n", "got \"screenshots/x.png\""},
        {"screenshot /tmp/x.png\n", "got \"/tmp/x.png\""},
        {"screenshot ..\\x.png\n", "no folders"},
        {"screenshot .png\n", "got \".png\""},
        {"set-int TotalAmount 4294967297\n",
         "demo.txt:1: out of range (a whole number is from "
         "-2147483648 to 2147483647"},
        {"\nexpect-int TotalAmount -2147483649\n", "demo.txt:2: out of range"},
        {"wait-frames 99999999999\n", "demo.txt:1: out of range"},
        {"expect-field Motorcycle_Controller.score 1e400\n",
         "demo.txt:1: out of range (a number is finite"},
        {"expect-field Motorcycle_Controller.score 1e39\n", "demo.txt:1: out of range"},
        {"expect-field Motorcycle_Controller.score -inf\n", "demo.txt:1: out of range"},
        {"expect-field Motorcycle_Controller.score nan\n", "demo.txt:1: out of range"},
        {"expect-time-scale 1e400\n", "demo.txt:1: out of range"},
        {"wait 1e39\n", "demo.txt:1: out of range"},
        {"wait 1e-50\n", "demo.txt:1: out of range"},
        {"wait inf\n", "demo.txt:1: out of range"},
        {"expect-event-count Crash 4294967296\n", "demo.txt:1: out of range"},
        {"expect-event Crash Score=4294967297\n",
         "demo.txt:1: expected KEY=VALUE with a whole "
         "number from -2147483648 to 2147483647"},
        {"wait-frames 1.5\n", "demo.txt:1: not a valid number in: wait-frames 1.5"},
        {"click a b c\n", "demo.txt:1: expected \"click BUTTON\", got: click a b c"},
        {"expect-field A.b\n", "demo.txt:1: expected \"expect-field TYPE.FIELD VALUE\""},
    };
    for (const Case& c : cases) {
        try {
            korvane::parseScript(c.text, "demo.txt");
            // Not fatal, so the rest of the table is still tried. An exception of another type
            // isn't caught below and fails the test.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const korvane::ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    const auto ok = korvane::parseScript(
        "# a comment\n\n  wait 0.5   # half a second\nset-text Sound Off\n"
        "click GUIController.OnButtonPress Restart\nexpect-text Sound\n",
        "ok.txt");
    ASSERT_EQ(ok.size(), 4u);
    EXPECT_EQ(ok[0].line, 3);
    EXPECT_EQ(ok[1].rest, "Sound Off");
    EXPECT_EQ(ok[1].args[1].text, "Off");
    // The button and the binding's argument stay together as two words of one argument; the table
    // above refuses three.
    EXPECT_EQ(ok[2].args[0].words.size(), 2u) << "a button and its binding's argument";
    EXPECT_EQ(ok[3].args[1].text, "") << "a text may be empty";
    const auto limits = korvane::parseScript(
        "set-int A 2147483647\nset-int B -2147483648\nexpect-time-scale 3.4e38\n"
        "expect-field GUIController.Sound false\n",
        "limits.txt");
    ASSERT_EQ(limits.size(), 4u);
    EXPECT_EQ(limits[0].args[1].integer, 2147483647);
    // Written as a subtraction because 2147483648 doesn't fit an int, so its negation would have a
    // wider type.
    EXPECT_EQ(limits[1].args[1].integer, -2147483647 - 1);
    // 3.4e38 lies just below the largest float, about 3.403e38, while the 1e39 in the table lies
    // above it.
    EXPECT_FLOAT_EQ(float(limits[2].args[0].number), 3.4e38f);
}

// Runs scripts against a live engine with an in-memory store. Tests may call run() several times:
// the engine, the store and the data folder carry on from one script to the next, and only the
// runner is new.
class ScriptRun : public ::testing::Test {
  protected:
    // The members are already built when this body runs, so the global pointers are given finished
    // objects.
    ScriptRun() {
        setStore(&store_);
        setInput(&input_);
    }
    // Takes the pointers back before the members are destroyed, so the globals don't outlive what
    // they point to.
    ~ScriptRun() override {
        setStore(nullptr);
        setInput(nullptr);
    }
    // Runs the script to its end (or failure), at most `maxFrames` frames.
    korvane::ScriptRunner::State run(const std::string& text, int maxFrames = 10000) {
        // Replaces the runner of an earlier run() and its failure text with it. A script that
        // doesn't parse throws ScriptError from here.
        runner_.emplace(korvane::parseScript(text, "t.txt"), "t.txt", data_.path());
        for (int i = 0; i < maxFrames; ++i) {
            // The script acts before each frame, and a frame runs only while it's still waiting,
            // so the script's end adds no frame of its own.
            const auto state = runner_->beforeFrame(fixture_.engine);
            if (state != korvane::ScriptRunner::State::running) return state;
            fixture_.engine.runFrame(1.0f / 60);
        }
        // Reached when the frame limit runs out; a test that expects finished or failed then fails
        // instead of hanging.
        return korvane::ScriptRunner::State::running;
    }
    test::temp::TempFolder data_;
    MemoryStore store_;
    Input input_;
    test::CoreFixture fixture_;
    // Outlives run(), so a test can read failure() after it.
    std::optional<korvane::ScriptRunner> runner_;
};

TEST_F(ScriptRun, WaitsCountGameTimeAndFrames) {
    EXPECT_EQ(run("wait 1\nwait-frames 30\n"), korvane::ScriptRunner::State::finished);
    // One second at 60 frames a second is 60 frames, and 30 more make 90: passing from one wait to
    // the next costs no extra frame.
    EXPECT_EQ(fixture_.engine.time().frame, 90u);
}

TEST_F(ScriptRun, SavedKeysAreSetAndExpected) {
    // The last expectation shows that a deleted key reads as 0.
    EXPECT_EQ(run("set-int TotalAmount 500\nset-text Sound Off\nexpect-int TotalAmount "
                  "500\nexpect-text Sound Off\n"
                  "delete-key TotalAmount\nexpect-int TotalAmount 0\n"),
              korvane::ScriptRunner::State::finished);
    EXPECT_EQ(store_.getText("Sound"), "Off");
}

TEST_F(ScriptRun, AFalseExpectationFailsWithLineExpectedAndActual) {
    EXPECT_EQ(run("set-int TotalAmount 5\nexpect-int TotalAmount 7\nset-int TotalAmount 9\n"),
              korvane::ScriptRunner::State::failed);
    // The message gives the script's name, the line and the command as written, which is what
    // finds the fault in a long script.
    EXPECT_NE(runner_->failure().find("t.txt:2: expect-int TotalAmount 7"), std::string::npos)
        << runner_->failure();
    EXPECT_NE(runner_->failure().find("= 7, actual 5"), std::string::npos) << runner_->failure();
    EXPECT_EQ(store_.getInt("TotalAmount"), 5) << "nothing after the failure runs";
}

TEST_F(ScriptRun, ObjectsAndFieldsByPathAndByBehaviourField) {
    fixture_.engine.world().loadSceneNow("First");
    EXPECT_EQ(run("expect-active Walls/Left\nexpect-field TestRecorder.count 3\nexpect-field "
                  "TestRecorder.speed 2.5\n"
                  "expect-active TestRecorder.target\nexpect-time-scale 1\n"),
              korvane::ScriptRunner::State::finished)
        << runner_->failure();
    // Asks the opposite of what has just held for the same object, so the failure is due to the
    // expectation and not to a missing target.
    EXPECT_EQ(run("expect-inactive TestRecorder.target\n"), korvane::ScriptRunner::State::failed);
    EXPECT_NE(runner_->failure().find("expected inactive, actual active"), std::string::npos);
    // An object that isn't there is reported as such, not as inactive.
    EXPECT_EQ(run("expect-active Walls/Middle\n"), korvane::ScriptRunner::State::failed);
    EXPECT_NE(runner_->failure().find("no object \"Walls/Middle\""), std::string::npos);
    EXPECT_EQ(run("expect-field TestRecorder.label second\n"),
              korvane::ScriptRunner::State::failed);
    EXPECT_NE(runner_->failure().find("actual first"), std::string::npos);
}

TEST_F(ScriptRun, ScenesLoadByNameAndWaitsEndOnTheFieldOrTheLimit) {
    // Starts in the other scene, so that First being active below is the script's doing.
    fixture_.engine.world().loadSceneNow("Second");
    EXPECT_EQ(run("load-scene First\nwait-until 1 TestRecorder.count 3\n"),
              korvane::ScriptRunner::State::finished)
        << runner_->failure();
    EXPECT_EQ(fixture_.engine.world().activeSceneName(), "First");
    // The count stays at 3, so the wait ends at its limit of 0.5 s and reports the value it last
    // saw.
    EXPECT_EQ(run("wait-until 0.5 TestRecorder.count 4\n"), korvane::ScriptRunner::State::failed);
    EXPECT_NE(runner_->failure().find("waited 0.5 s for TestRecorder.count = 4, still 3"),
              std::string::npos)
        << runner_->failure();
    // 30 frames of 1/60 s make 0.5 s. The tolerance allows one frame more, at 0.5167, but not two,
    // at 0.5333.
    EXPECT_NEAR(fixture_.engine.time().time, 0.5, 0.02);
    EXPECT_EQ(run("load-scene Nowhere\n"), korvane::ScriptRunner::State::failed);
    EXPECT_NE(runner_->failure().find("no scene \"Nowhere\" in the scene list"), std::string::npos);
}

// At time scale 0 the game clock stands still and a wait for one second would never end, so the
// runner has to fail at once with the cause, not use up the frames.
TEST_F(ScriptRun, WaitingWhileTimeIsStoppedIsAnError) {
    fixture_.engine.time().timeScale = 0;
    EXPECT_EQ(run("wait 1\n"), korvane::ScriptRunner::State::failed);
    EXPECT_NE(runner_->failure().find("time scale 0"), std::string::npos);
}

// A screen that always has a small black frame to capture.
class DrawnScreen : public Screen {
  public:
    Resolution size() const override { return {4, 2}; }
    Resolution displayResolution() const override { return size(); }
    bool fullScreen() const override { return false; }
    void setResolution(int, int, bool) override {}
    void setNeverSleep(bool) override {}
    bool neverSleep() const override { return false; }
    bool canCapture() const override { return true; }
    // Gives a picture of whatever size is asked for, without checking it against the 4 by 2
    // screen.
    std::optional<Image> capture(const PixelRect& rect) const override {
        return Image(rect.width, rect.height);
    }
};

TEST_F(ScriptRun, AScreenshotGoesIntoTheScreenshotsFolderAndNowhereElse) {
    DrawnScreen drawn;
    setScreen(&drawn);
    const auto state = run("screenshot menu.png\n");
    // Cleared before the checks because drawn is a local, and the global pointer must not outlive
    // it.
    setScreen(nullptr);
    EXPECT_EQ(state, korvane::ScriptRunner::State::finished) << runner_->failure();
    // The test doesn't create the screenshots folder; the run has to.
    EXPECT_TRUE(std::filesystem::is_regular_file(data_.path() / "screenshots" / "menu.png"));
    EXPECT_FALSE(std::filesystem::exists(data_.path() / "menu.png"));
}

}  // namespace
}  // namespace kv
