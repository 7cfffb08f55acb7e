// Screenshot sharing: the captured rectangle, the file's name and folder, the
// challenge text handed to the share action, and one capture per frame however
// often the button is tapped.
#include <gtest/gtest.h>
#include <algorithm>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/current.h"
#include "platform/engine/engine.h"
#include "platform/scene/world.h"
#include "platform/services/sim/desktop_device.h"
#include "platform/services/sim/desktop_share.h"
#include "platform/services/sim/notice.h"
#include "platform/ui/ui_system.h"
#include "platform/window/headless/headless_platform.h"
#include "platform/window/sdl/sdl_platform.h"
#include "support/game_harness.h"
#include "support/render_fixture.h"
#include "support/temp_folder.h"
#include "util/share_screenshot.h"

namespace {

namespace fs = std::filesystem;

TEST(Sharescreenshot, TheRectangleIsAFractionOfTheScreen) {
    struct Case {
        float startX, startY;
        int valueX, valueY;
        kv::Resolution screen;
        int x, y, width, height;
    };
    // The values count ten-thousandths of the screen: 3333 of 1280 gives 426.6, cut to 426, and
    // 3333 of 720 gives 239.98, cut to 239. In the last case the start moves to 100, 33 while the
    // size stays 1001 by 333, so the rectangle is not clipped to the screen.
    const std::vector<Case> cases = {
        {0, 0, 10000, 10000, {1280, 720}, 0, 0, 1280, 720},  // the whole screen
        {0.5f, 0.25f, 5000, 5000, {1280, 720}, 640, 180, 640, 360},
        {0, 0, 3333, 3333, {1280, 720}, 0, 0, 426, 239},  // sizes truncate
        {0.1f, 0.1f, 10000, 10000, {1001, 333}, 100, 33, 1001, 333},
    };
    for (const Case& c : cases) {
        Sharescreenshot share;
        share.startX = c.startX;
        share.startY = c.startY;
        share.valueX = c.valueX;
        share.valueY = c.valueY;
        const kv::PixelRect rect = share.captureRect(c.screen);
        EXPECT_EQ(rect.x, c.x) << c.valueX << " " << c.screen.width;
        EXPECT_EQ(rect.y, c.y) << c.valueY << " " << c.screen.height;
        EXPECT_EQ(rect.width, c.width) << c.valueX << " " << c.screen.width;
        EXPECT_EQ(rect.height, c.height) << c.valueY << " " << c.screen.height;
    }
}

TEST(Sharescreenshot, TheFileIsNamedAfterTheLocalTime) {
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so month 2 has to come out as 03. The
    // single digits here check the zero padding.
    time.tm_year = 2026 - 1900;
    time.tm_mon = 2;  // March
    time.tm_mday = 4;
    time.tm_hour = 5;
    time.tm_min = 6;
    time.tm_sec = 7;
    EXPECT_EQ(Sharescreenshot::fileName(time), "2026-03-04-050607.png");
    time.tm_mon = 11;
    time.tm_mday = 31;
    time.tm_hour = 23;
    time.tm_min = 59;
    time.tm_sec = 59;
    EXPECT_EQ(Sharescreenshot::fileName(time), "2026-12-31-235959.png");
}

// A windowed engine on SDL's off-screen driver, with the desktop's device and
// share action writing into a data folder of the test's own.
struct ShareRun {
    ShareRun() {
        Sharescreenshot::storePage = "https://store.example/korvane";
        engine.addSystem(&platform);
        engine.addSystem(&ui);
        engine.addSystem(&notice);
        platform.setUiSystem(&ui);
        // The device and the share action are reached through process-wide pointers, set here
        // before the scene loads. The destructor clears them while the members they point to still
        // exist.
        kv::setDevice(&device);
        kv::setShare(&share);
        engine.world().loadSceneFile(gameplay::fixture("util/share_button.json"));
        engine.runFrame(1.0f / 60);
    }
    ~ShareRun() {
        kv::setDevice(nullptr);
        kv::setShare(nullptr);
        Sharescreenshot::storePage.clear();
    }
    Sharescreenshot& button() {
        return *engine.world().findByPath("Canvas/Share Button")->getComponent<Sharescreenshot>();
    }
    std::vector<fs::path> saved(const std::string& extension) const {
        std::vector<fs::path> found;
        const fs::path folder = data.path() / "screenshots";
        // Iterating over a folder that does not exist would throw, and before the first capture
        // there is none. The order of the entries is unspecified, so callers that compare names
        // sort them first.
        if (!fs::exists(folder)) return found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == extension) found.push_back(entry.path());
        return found;
    }
    // Static, because it runs while the members are still being built, and because the headless
    // test uses it without a ShareRun.
    static kv::SimDeviceSettings deviceSettings(const fs::path& folder) {
        kv::SimDeviceSettings settings;
        settings.startOpener = false;
        settings.dataFolder = folder;
        return settings;
    }

    // The order of these members matters: the video driver is chosen before the platform is built,
    // the folder exists before the device takes its path, and the share action comes after the
    // device and the notice it uses. Destruction runs in reverse, so the folder is removed after
    // the device is gone.
    bool offscreen = kv::test::useOffscreenVideo();
    kv::test::temp::TempFolder data;
    kv::Engine engine{std::string(KORVANE_SOURCE_DIR) + "/assets"};
    kv::SdlPlatform platform{{.capFrameRate = false}};
    kv::ui::UiSystem ui;
    kv::Notice notice{"ShareNotice"};
    kv::DesktopDevice device{deviceSettings(data.path())};
    kv::DesktopShare share{device, notice};
};

// A file that cannot be opened gives an empty string, which then shows up as a mismatch in the
// comparison.
std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Sharescreenshot, TwoTapsInOneFrameMakeOneFileAndOneShare) {
    ShareRun run;
    run.button().shareScreenshot();
    // The second tap arrives while the first is still being processed and must add nothing.
    run.button().shareScreenshot();
    EXPECT_TRUE(run.button().isProcessing);
    EXPECT_TRUE(run.saved(".png").empty()) << "the capture waits for the frame to be drawn";
    run.engine.runFrame(1.0f / 60);
    EXPECT_FALSE(run.button().isProcessing);
    const std::vector<fs::path> pictures = run.saved(".png");
    ASSERT_EQ(pictures.size(), 1u);
    // The plain name has 21 characters. A numbered one such as -2 would be longer, so this also
    // shows that no second picture claimed the same second.
    EXPECT_EQ(pictures[0].filename().string().size(), std::string("yyyy-MM-dd-HHmmss.png").size());
    std::ifstream in(pictures[0], std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const std::optional<kv::Image> picture = kv::decodePicture(bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 1280);
    EXPECT_EQ(picture->height, 720);
    ASSERT_EQ(run.saved(".txt").size(), 1u) << "one share";
    EXPECT_EQ(readText(run.saved(".txt")[0]),
              "Subject: can you do that?\n\n"
              "I challenge you to come and beat my highscore in this\n"
              "Korvane\n"
              "https://store.example/korvane\n");
    EXPECT_TRUE(run.notice.showing());
}

TEST(Sharescreenshot, CapturesWithinOneSecondKeepEveryPicture) {
    ShareRun run;
    for (int tap = 0; tap < 3; ++tap) {
        run.button().shareScreenshot();
        run.engine.runFrame(1.0f / 60);
    }
    // Three frames run in well under a second, so the names share their time stamp.
    std::vector<std::string> names;
    for (const fs::path& picture : run.saved(".png")) names.push_back(picture.filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 3u);
    // The first 17 characters are the date and time, without any number or extension.
    const std::string stamp = names[0].substr(0, 17);
    // The names are sorted, so if the first and last share a stamp, all three do. When the clock
    // passes into a new second during the run, the exact names are not checked, but the counts
    // still are.
    if (stamp == names[2].substr(0, 17)) {
        // A hyphen sorts before a full stop, so the unnumbered picture, though taken first, comes
        // last.
        EXPECT_EQ(names,
                  (std::vector<std::string>{stamp + "-2.png", stamp + "-3.png", stamp + ".png"}));
    }
    EXPECT_EQ(run.saved(".txt").size(), 3u) << "each picture shared";
}

TEST(Sharescreenshot, APartOfTheScreenIsCaptured) {
    ShareRun run;
    // Half of 1280 is 640 and a quarter of 720 is 180, the size expected below. The start of 0.5
    // moves the left edge to 640 and leaves the size alone.
    run.button().valueX = 5000;
    run.button().valueY = 2500;
    run.button().startX = 0.5f;
    run.button().shareScreenshot();
    run.engine.runFrame(1.0f / 60);
    ASSERT_EQ(run.saved(".png").size(), 1u);
    std::ifstream in(run.saved(".png")[0], std::ios::binary);
    const auto picture = kv::decodePicture({std::istreambuf_iterator<char>(in), {}});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 180);
}

// Assembled by hand because ShareRun has the SDL platform built in. With no picture to capture,
// the tap must still finish: the flag clears, no folder appears and no notice is shown.
TEST(Sharescreenshot, AHeadlessScreenSavesNothing) {
    kv::test::temp::TempFolder data;
    kv::DesktopDevice device{ShareRun::deviceSettings(data.path())};
    kv::Notice notice{"ShareNotice"};
    kv::DesktopShare share{device, notice};
    kv::Engine engine{std::string(KORVANE_SOURCE_DIR) + "/assets"};
    kv::HeadlessPlatform platform;
    engine.addSystem(&platform);
    kv::setDevice(&device);
    kv::setShare(&share);
    engine.world().loadSceneFile(gameplay::fixture("util/share_button.json"));
    engine.runFrame(1.0f / 60);
    auto& button =
        *engine.world().findByPath("Canvas/Share Button")->getComponent<Sharescreenshot>();
    button.shareScreenshot();
    engine.runFrame(1.0f / 60);
    EXPECT_FALSE(button.isProcessing) << "a later tap can try again";
    EXPECT_FALSE(fs::exists(data.path() / "screenshots"));
    EXPECT_FALSE(notice.showing());
    // Both pointers refer to locals of this test, so they are cleared before those go out of
    // scope. The checks above are EXPECTs, which do not leave the test early on failure.
    kv::setDevice(nullptr);
    kv::setShare(nullptr);
}

}  // namespace
