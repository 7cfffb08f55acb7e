// The game finds its assets beside an installed program, else in the source tree it was built from.
#include "app/game_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::temp::TempFolder;
using ::testing::HasSubstr;

TEST(GameFiles, AnInstalledGameUsesItsOwnFilesBeforeTheSourceTree) {
    TempFolder folder;
    const fs::path prefix = folder.path() / "prefix";
    const fs::path source = folder.path() / "source";
    fs::create_directories(source / "assets");
    fs::create_directories(prefix / "bin");
    // The executable is never created: the search needs only its path, from which it reaches
    // prefix/share/korvane.
    const fs::path executable = prefix / "bin" / "korvane";

    EXPECT_EQ(korvane::findGameFiles(executable, source).root, source) << "nothing installed yet";
    // The assets folder alone switches the answer from the source tree to the installed one. No
    // config file is made, so config() is checked as a path and not as something that exists.
    fs::create_directories(prefix / "share" / "korvane" / "assets");
    const korvane::GameFiles installed = korvane::findGameFiles(executable, source);
    EXPECT_EQ(installed.assets(), prefix / "share" / "korvane" / "assets");
    EXPECT_EQ(installed.config(), prefix / "share" / "korvane" / "config" / "korvane.toml");
}

TEST(GameFiles, NoAssetsAnywhereNamesBothPlaces) {
    TempFolder folder;
    try {
        // Neither folder exists. From bin/korvane the installed place is share/korvane/assets
        // beside bin, and the message must give it, the source tree's place and the option that
        // names another.
        korvane::findGameFiles(folder.path() / "bin" / "korvane", folder.path() / "gone");
        FAIL() << "found assets in an empty folder";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr((folder.path() / "share" / "korvane" / "assets").string()));
        EXPECT_THAT(e.what(), HasSubstr((folder.path() / "gone" / "assets").string()));
        EXPECT_THAT(e.what(), HasSubstr("--assets"));
    }
}

}  // namespace
}  // namespace kv
