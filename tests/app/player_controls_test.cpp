// The player's rebound controls last from one run to the next, in the data folder only.
#include "app/player_controls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/config.h"
#include "platform/core/log.h"
#include "platform/input/controls.h"
#include "platform/input/input.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::temp::readBytes;
using test::temp::TempFolder;
using test::temp::writeBytes;
using ::testing::HasSubstr;

TEST(PlayerControls, ARebindIsSavedAndReadBackOverTheDefaults) {
    TempFolder folder;
    const fs::path file = korvane::playerControlsFile(folder.path());
    ControlMap defaults = defaultControls();
    defaults.of(Action::resume) = {"Space"};  // the config's, not the game's own
    EXPECT_EQ(korvane::loadPlayerControls(file, defaults), defaults) << "no file yet";

    Input input;
    Controls controls(defaults);
    // The listener is the only thing here that writes the file, so the test covers the path from a
    // key press to the disk. It holds file by reference, so file must outlive controls.
    controls.setChangeListener([&](const Controls& c) { korvane::savePlayerControls(file, c); });
    // After beginRebind the next key pressed becomes the action's new key. The listener has run by
    // the time keyDown returns, which is why the file can be checked straight away.
    controls.beginRebind(Action::throttle);
    controls.keyDown("I", input);
    // The test stops here without a file, since every load below would then just give back the
    // defaults.
    ASSERT_TRUE(fs::exists(file));

    ControlMap expected = defaults;
    // The new key replaces the keyboard binding and leaves the pad's in place.
    expected.of(Action::throttle) = {"I", "pad:right-trigger"};
    EXPECT_EQ(korvane::loadPlayerControls(file, defaults), expected);
    // Had the whole map been saved, resume would still read back as "Space" from the first
    // defaults.
    ControlMap newerDefaults = defaults;
    newerDefaults.of(Action::resume) = {"Return"};
    EXPECT_EQ(korvane::loadPlayerControls(file, newerDefaults).of(Action::resume),
              std::vector<std::string>{"Return"})
        << "only the rebound action is the player's";

    // Resetting reaches the listener too, and saving controls that equal their defaults removes
    // the file instead of writing an empty one.
    controls.resetToDefaults(input);
    EXPECT_FALSE(fs::exists(file)) << "nothing of the player's is left to keep";
    // The folder must be quite empty, so a temporary file left by a save fails the test as well.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        ADD_FAILURE() << "left behind: " << entry.path();
}

TEST(PlayerControls, KeyNamesThatNeedEscapingSurviveTheFile) {
    TempFolder folder;
    const fs::path file = korvane::playerControlsFile(folder.path());
    Input input;
    Controls controls;
    controls.setChangeListener([&](const Controls& c) { korvane::savePlayerControls(file, c); });
    controls.beginRebind(Action::pause);
    // The key's name is a single backslash. Written unescaped between double quotes, it would
    // escape the closing quote and spoil the file.
    controls.keyDown("\\", input);
    EXPECT_EQ(korvane::loadPlayerControls(file, defaultControls()).of(Action::pause),
              (std::vector<std::string>{"\\", "pad:start"}));
}

TEST(PlayerControls, ABadFileIsReportedAndKeptWhileTheDefaultsRule) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string mentions;
    };
    // NotText passes its length of 3 because its first byte is zero, where a plain literal would
    // end at once. TooLarge is 2097152 bytes of "#", twice the limit of 1048576.
    const Case cases[] = {
        {"UnknownKeyName", "[controls]\nbrake = [\"pad:brake\"]\n",
         ":2: controls.brake[0]: \"pad:brake\""},
        {"OtherSection", "[window]\nwidth = 5\n", "window"},
        {"NotText", std::string("\0\xff\xfe", 3), ":1:1:"},
        {"TooLarge", std::string(2 * 1024 * 1024, '#'),
         ": larger than 1048576 bytes (the limit for a controls file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = korvane::playerControlsFile(folder.path());
        writeBytes(file, c.bytes);
        ControlMap defaults = defaultControls();
        // This differs from the built-in controls, so the comparison below shows that the defaults
        // passed in are returned.
        defaults.of(Action::resume) = {"Space"};

        // Warnings must be let through and the capture begun before the load, or the message would
        // be missed.
        setLogLevel(LogLevel::warn);
        ::testing::internal::CaptureStderr();
        const ControlMap loaded = korvane::loadPlayerControls(file, defaults);
        const std::string log = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(loaded, defaults);
        EXPECT_THAT(log, HasSubstr("[warning] " + file.string()));
        EXPECT_THAT(log, HasSubstr(c.mentions));
        EXPECT_THAT(log, HasSubstr("the default controls are used"));
        EXPECT_EQ(readBytes(file), c.bytes) << "the player's file is kept for them to mend";

        // Rebinding is the player's choice to start their controls afresh.
        Input input;
        // These controls start from what the failed load returned, as a game would after reporting
        // the bad file.
        Controls controls(loaded);
        controls.setChangeListener(
            [&](const Controls& changed) { korvane::savePlayerControls(file, changed); });
        controls.beginRebind(Action::throttle);
        controls.keyDown("I", input);
        // Reading the new key back shows that the save replaced the bad contents; had they stayed,
        // the load would give the default throttle again.
        EXPECT_EQ(korvane::loadPlayerControls(file, defaults).of(Action::throttle),
                  (std::vector<std::string>{"I", "pad:right-trigger"}));
    }
}

}  // namespace
}  // namespace kv
