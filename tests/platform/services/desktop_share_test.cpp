/*
 * Shares pictures through DesktopShare and checks the text file written beside each one, the
 * folder opened on the device and the notice given to the player. A missing picture ends the share
 * before any of these happen. The last test runs the notice as a system of a real engine, to check
 * its label across a scene load and its life in real time.
 */
#include "platform/services/sim/desktop_share.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/game_time.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/services/sim/desktop_device.h"
#include "platform/ui/text_label.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::temp::readBytes;
using test::temp::TempFolder;
using test::temp::writeBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Not a picture that could be decoded, so sharing has to work from the file alone.
const std::string pictureBytes = std::string("\x89PNG\r\n\x1a\n", 8) + "not really pixels";

class DesktopShareTest : public ::testing::Test {
  protected:
    DesktopShareTest() { fs::create_directory(screenshots_); }
    static SimDeviceSettings recordOnly(const fs::path& dataFolder) {
        SimDeviceSettings settings;
        settings.startOpener = false;
        settings.dataFolder = dataFolder;
        return settings;
    }

    TempFolder folder_;
    // The members build on one another in this order: the folder, the path inside it, the device
    // that uses the folder, and last the share made from the device and the notice. Moving one up
    // would use another before it exists.
    fs::path screenshots_ = folder_.path() / "screenshots";
    DesktopDevice device_{recordOnly(folder_.path())};
    Notice notice_{"ShareNotice"};
    DesktopShare share_{device_, notice_};
};

TEST_F(DesktopShareTest, WritesTextAndSubjectBesideTheUntouchedPicture) {
    const fs::path picture = screenshots_ / "2024-05-01-120000.png";
    writeBytes(picture, pictureBytes);
    share_.share(picture, "I challenge you\nKorvane\nhttps://example.com/store",
                 "can you do that?");

    EXPECT_EQ(readBytes(picture), pictureBytes);
    EXPECT_EQ(DesktopShare::textFileFor(picture), screenshots_ / "2024-05-01-120000.txt");
    EXPECT_EQ(readBytes(screenshots_ / "2024-05-01-120000.txt"),
              "Subject: can you do that?\n\nI challenge you\nKorvane\nhttps://example.com/store\n");
    // It is the folder that gets opened, not the picture, and it is recorded by its resolved path.
    EXPECT_THAT(device_.opened(), ElementsAre(fs::weakly_canonical(screenshots_).string()));
    EXPECT_THAT(notice_.text(), HasSubstr(picture.string()));
}

TEST_F(DesktopShareTest, AMissingPictureSharesNothing) {
    setLogLevel(LogLevel::warn);
    ::testing::internal::CaptureStderr();
    share_.share(screenshots_ / "missing.png", "text", "subject");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("does not exist"));
    EXPECT_FALSE(fs::exists(screenshots_ / "missing.txt"));
    EXPECT_THAT(device_.opened(), IsEmpty());
    EXPECT_FALSE(notice_.showing());
}

// The notice in a running engine: a label on screen, kept over a scene load, gone
// after its seconds of real time even while the game's time stands still.
TEST(ShareNoticeTest, StaysOverASceneLoadForItsRealTime) {
    Engine engine(std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/core/assets");
    Notice notice("ShareNotice", 0, 1.1);
    engine.addSystem(&notice);
    engine.world().loadSceneNow("Plain");
    engine.time().timeScale = 0;

    // Looks the label up anew on each call, so no pointer is kept across the scene load. It gives
    // an empty text when the label is gone.
    const auto label = [&]() -> std::string {
        GameObject* text = engine.world().find("ShareNotice/Strip/Text");
        return text ? text->getComponent<ui::TextLabel>()->text : "";
    };
    notice.show("Screenshot saved: somewhere.png");
    EXPECT_EQ(label(), "Screenshot saved: somewhere.png");

    // This load takes effect during the next frame, unlike loadSceneNow above. That frame already
    // counts 0.25 s of the notice's time.
    engine.world().loadScene("First");
    engine.runFrame(0.25f);
    EXPECT_EQ(engine.world().activeSceneName(), "First");
    EXPECT_EQ(label(), "Screenshot saved: somewhere.png");

    // With the load frame these make 4 x 0.25 = 1.0 s, still under the 1.1 s given to the notice.
    // The next frame reaches 1.25 s and ends it, although scaled time has not moved.
    for (int frame = 0; frame < 3; ++frame) engine.runFrame(0.25f);
    EXPECT_TRUE(notice.showing());
    engine.runFrame(0.25f);
    EXPECT_FALSE(notice.showing());
    EXPECT_EQ(label(), "");
}

}  // namespace
}  // namespace kv
