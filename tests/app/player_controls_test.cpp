// The player's rebound controls last from one run to the next, in the data folder only.
#include "app/player_controls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/config.h"
#include "app/temp_folder.h"
#include "platform/input/controls.h"
#include "platform/input/input.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::temp::TempFolder;
using test::temp::writeBytes;
using ::testing::HasSubstr;

TEST(PlayerControls, ARebindIsSavedAndReadBackOverTheDefaults) {
    TempFolder folder;
    const fs::path file = playerControlsFile(folder.path());
    ControlMap defaults = defaultControls();
    defaults.of(Action::resume) = {"Space"};  // the config's, not the game's own
    EXPECT_EQ(loadPlayerControls(file, defaults), defaults) << "no file yet";

    Input input;
    Controls controls(defaults);
    controls.setChangeListener([&](const Controls& c) { savePlayerControls(file, c); });
    controls.beginRebind(Action::throttle);
    controls.keyDown("I", input);
    ASSERT_TRUE(fs::exists(file));

    ControlMap expected = defaults;
    expected.of(Action::throttle) = {"I", "pad:right-trigger"};
    EXPECT_EQ(loadPlayerControls(file, defaults), expected);
    ControlMap newerDefaults = defaults;
    newerDefaults.of(Action::resume) = {"Return"};
    EXPECT_EQ(loadPlayerControls(file, newerDefaults).of(Action::resume),
              std::vector<std::string>{"Return"})
        << "only the rebound action is the player's";

    controls.resetToDefaults(input);
    EXPECT_FALSE(fs::exists(file)) << "nothing of the player's is left to keep";
    for (const auto& entry : fs::directory_iterator(folder.path()))
        ADD_FAILURE() << "left behind: " << entry.path();
}

TEST(PlayerControls, KeyNamesThatNeedEscapingSurviveTheFile) {
    TempFolder folder;
    const fs::path file = playerControlsFile(folder.path());
    Input input;
    Controls controls;
    controls.setChangeListener([&](const Controls& c) { savePlayerControls(file, c); });
    controls.beginRebind(Action::pause);
    controls.keyDown("\\", input);
    EXPECT_EQ(loadPlayerControls(file, defaultControls()).of(Action::pause),
              (std::vector<std::string>{"\\", "pad:start"}));
}

TEST(PlayerControls, ABadFileIsRefusedWithItsNameKeyAndValue) {
    TempFolder folder;
    const fs::path file = playerControlsFile(folder.path());
    writeBytes(file, "[controls]\nbrake = [\"pad:brake\"]\n");
    try {
        loadPlayerControls(file, defaultControls());
        FAIL() << "accepted";
    } catch (const ConfigError& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string() + ":2: controls.brake[0]: \"pad:brake\""));
    }
    writeBytes(file, "[window]\nwidth = 5\n");
    EXPECT_THROW(loadPlayerControls(file, defaultControls()), ConfigError)
        << "the controls file holds the controls alone";
}

}  // namespace
}  // namespace kv
