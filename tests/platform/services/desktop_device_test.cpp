/*
 * Opens addresses and folders through DesktopDevice and compares what it records, what it logs and
 * what it tells the player. An address is first checked for its form and for a connection, then
 * recorded, and then handed to the opener, so a refused or offline one leaves no record while one
 * whose opener cannot start does. The opener is either switched off or replaced by a command such
 * as `true` or `false`, so no browser starts. An opener that fails after starting is reported
 * later from another thread, which is why the notices are kept under a lock.
 */
#include "platform/services/sim/desktop_device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include <chrono>
#include <mutex>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/player_notice.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::temp::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The notices the device reports, as the player would read them one after another.
class HeardNotices final : public PlayerNotice {
  public:
    // Both ways of giving a notice end in one list, so the tests do not depend on which of them
    // the device uses.
    void show(std::string text) override { post(std::move(text)); }
    void post(std::string text) override {
        std::lock_guard lock(mutex_);
        texts_.push_back(std::move(text));
    }
    std::vector<std::string> texts() const {
        // Returns a copy made under the lock, so a test can compare it while the opener's thread
        // may still be adding notices.
        std::lock_guard lock(mutex_);
        return texts_;
    }
    // Waits (real time, for the opener's own thread) until `count` notices came.
    bool waitFor(std::size_t count) const {
        // Gives up after 500 tries of 10 ms, about five seconds, so a missing notice fails the
        // test instead of hanging it. The lock is taken inside texts() and is free during the
        // sleep, which lets the other thread post.
        for (int tries = 0; tries < 500; ++tries) {
            if (texts().size() >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
};

class DesktopDeviceTest : public ::testing::Test {
  protected:
    // By default the device records without starting anything. Tests that need a process pass true
    // and the name of a command to run in place of the browser.
    SimDeviceSettings settings(bool startOpener = false, std::string opener = "xdg-open") {
        SimDeviceSettings s;
        s.startOpener = startOpener;
        s.opener = std::move(opener);
        s.dataFolder = folder_.path();
        return s;
    }
    // What the log writes to stderr while `action` runs.
    template <class F>
    static std::string logOf(F&& action) {
        // Set before the capture begins, so that warnings, which the refusals are checked by, are
        // not filtered out.
        setLogLevel(LogLevel::warn);
        ::testing::internal::CaptureStderr();
        action();
        return ::testing::internal::GetCapturedStderr();
    }

    TempFolder folder_;
};

TEST_F(DesktopDeviceTest, RecordsWhatItOpensInOrderAndRefusesTheRest) {
    DesktopDevice device(settings());
    fs::create_directory(folder_.path() / "screenshots");
    // The device records a folder by its resolved path, so the expected value is resolved too; the
    // temporary folder may itself be reached through a link.
    const fs::path screenshots = fs::weakly_canonical(folder_.path() / "screenshots");

    EXPECT_TRUE(device.openAddress("https://example.com/korvane/store"));
    std::string log = logOf([&] {
        // Each refusal returns false and adds nothing to the record: the list at the end holds
        // just the two accepted addresses and the folder between them.
        EXPECT_FALSE(device.openAddress("file:///etc/passwd"));
        EXPECT_FALSE(device.openAddress("https://example.com/a b"));
        EXPECT_FALSE(device.openAddress("--help"));
    });
    EXPECT_THAT(log, HasSubstr("refused to open \"file:///etc/passwd\": it does not start with"));
    EXPECT_THAT(log, HasSubstr("refused to open \"https://example.com/a b\": it holds a space"));
    device.openFolder(folder_.path() / "screenshots");
    EXPECT_TRUE(device.openAddress("https://example.com/privacy"));

    EXPECT_THAT(device.opened(), ElementsAre("https://example.com/korvane/store",
                                             screenshots.string(), "https://example.com/privacy"));
}

TEST_F(DesktopDeviceTest, OpensOnlyFoldersInsideTheDataFolder) {
    DesktopDevice device(settings());
    fs::create_directories(folder_.path() / "screenshots" / "old");
    // The first two paths begin with the data folder but lead out of it: screenshots/../.. ends in
    // its parent. Comparing the beginning of the text would let them through, so the path must be
    // resolved first.
    const std::vector<fs::path> outside{
        folder_.path() / ".." / fs::path("elsewhere"),
        folder_.path() / "screenshots" / ".." / "..",
        "/etc",
        "relative/folder",
    };
    const std::string log = logOf([&] {
        for (const auto& folder : outside) device.openFolder(folder);
    });
    EXPECT_THAT(device.opened(), IsEmpty());
    EXPECT_THAT(log,
                HasSubstr("refused to open the folder /etc: it is not inside the data folder"));

    // The data folder itself counts as inside. The next path also holds "..", but it resolves to
    // screenshots and is accepted, so the dots alone are no reason to refuse.
    device.openFolder(folder_.path());
    device.openFolder(folder_.path() / "screenshots" / "old" / "..");
    EXPECT_THAT(device.opened(),
                ElementsAre(fs::weakly_canonical(folder_.path()).string(),
                            fs::weakly_canonical(folder_.path() / "screenshots").string()));
}

TEST_F(DesktopDeviceTest, ReachabilityIsTheSettingAndSwitchesWhileRunning) {
    SimDeviceSettings offline = settings();
    offline.online = false;
    DesktopDevice device(offline);
    EXPECT_FALSE(device.isOnline());
    // The switch is made from another thread, and the join makes sure it is finished before the
    // value is read.
    std::thread([&] { device.setOnline(true); }).join();
    EXPECT_TRUE(device.isOnline());
    device.setOnline(false);
    EXPECT_FALSE(device.isOnline());
}

TEST_F(DesktopDeviceTest, QuitIsRemembered) {
    DesktopDevice device(settings());
    EXPECT_FALSE(device.quitRequested());
    device.quit();
    EXPECT_TRUE(device.quitRequested());
    EXPECT_EQ(device.dataFolder(), folder_.path());
}

TEST_F(DesktopDeviceTest, StartsTheOpenerWithoutAShell) {
    // `true` takes the address as one argument and ignores it.
    DesktopDevice device(settings(true, "true"));
    // A shell would run the part in $( ) and create a file named owned. Handed over as a plain
    // argument, the address stays text and is recorded unchanged.
    EXPECT_TRUE(device.openAddress("https://example.com/$(touch${IFS}owned)"));
    EXPECT_FALSE(fs::exists("owned"));
    EXPECT_THAT(device.opened(), ElementsAre("https://example.com/$(touch${IFS}owned)"));
}

TEST_F(DesktopDeviceTest, AnOpenerThatCannotStartIsLogged) {
    DesktopDevice device(settings(true, "korvane-no-such-opener"));
    // Starts as true, so the false checked below can only have come from the call.
    bool opened = true;
    const std::string log =
        logOf([&] { opened = device.openAddress("https://example.com/korvane/store"); });
    EXPECT_FALSE(opened);
    EXPECT_THAT(log, HasSubstr("cannot start korvane-no-such-opener to open "
                               "https://example.com/korvane/store"));
    // The address is recorded before the opener is tried, so it stays in the list although
    // openAddress returned false.
    EXPECT_THAT(device.opened(), ElementsAre("https://example.com/korvane/store"));
}

TEST_F(DesktopDeviceTest, AnAddressOpenedSaysSo) {
    HeardNotices heard;
    DesktopDevice device(settings());
    device.reportTo(&heard);
    EXPECT_TRUE(device.openAddress("https://example.com/korvane/store"));
    EXPECT_THAT(heard.texts(), ElementsAre("Opened in your browser"));
}

TEST_F(DesktopDeviceTest, OfflineNothingOpensAndThePlayerIsTold) {
    HeardNotices heard;
    // The opener is one that would succeed, so only the missing connection can be the reason for
    // the failure.
    SimDeviceSettings offline = settings(true, "true");
    offline.online = false;
    DesktopDevice device(offline);
    device.reportTo(&heard);
    EXPECT_FALSE(device.openAddress("https://example.com/korvane/store"));
    EXPECT_THAT(device.opened(), IsEmpty());
    EXPECT_THAT(heard.texts(),
                ElementsAre("No connection: the page could not open. Try again when online"));
}

TEST_F(DesktopDeviceTest, AMissingOpenerIsToldToThePlayer) {
    HeardNotices heard;
    DesktopDevice device(settings(true, "korvane-no-such-opener"));
    device.reportTo(&heard);
    // logOf is used here just to keep the expected warning out of the test output; its result is
    // dropped.
    logOf([&] { EXPECT_FALSE(device.openAddress("https://example.com/korvane/store")); });
    EXPECT_THAT(heard.texts(),
                ElementsAre("The page could not open: no browser opener (korvane-no-such-opener)"));
}

TEST_F(DesktopDeviceTest, AnOpenerThatFailsTakesBackTheOpened) {
    // Declared before the device and so destroyed after it, because the device keeps a pointer to
    // it for notices that come later.
    HeardNotices heard;
    DesktopDevice device(settings(true, "false"));  // starts, then ends in failure
    device.reportTo(&heard);
    // Starting the opener worked, so the answer is true and the first notice is posted. Its
    // failure is known only once the process has ended, and then comes as a second notice.
    EXPECT_TRUE(device.openAddress("https://example.com/korvane/store"));
    ASSERT_TRUE(heard.waitFor(2));
    EXPECT_THAT(heard.texts(),
                ElementsAre("Opened in your browser", "The page could not open: false failed"));
}

TEST_F(DesktopDeviceTest, ARefusedAddressIsToldToThePlayer) {
    HeardNotices heard;
    DesktopDevice device(settings());
    device.reportTo(&heard);
    logOf([&] { EXPECT_FALSE(device.openAddress("")); });
    EXPECT_THAT(heard.texts(),
                ElementsAre("That link could not open: the game has no address for it"));
}

}  // namespace
}  // namespace kv
