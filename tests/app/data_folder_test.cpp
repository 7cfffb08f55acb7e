/*
 * Checks which folder resolveDataFolder picks from an override, XDG_DATA_HOME and HOME, that it
 * creates the folder when absent, and what its exceptions say when no folder can be used. The
 * table of cases writes its paths with "@", which the fixture swaps for a fresh temporary folder
 * before they reach the environment or the call. Tests that depend on the environment set both
 * variables through ScopedEnv objects, whose destructors put the process-wide values back before
 * the next test runs.
 */
#include "app/data_folder.h"

#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::temp::TempFolder;
using test::temp::writeBytes;
using ::testing::HasSubstr;

// Sets or clears one environment variable for the life of the object, then puts it back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before setenv or unsetenv runs, as either may invalidate the
        // pointer getenv gave. A null result leaves old_ empty, which is how the destructor tells
        // "was not set" from "was set to an empty string".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            // A variable that was absent must be removed again; setting it to "" would leave later
            // tests a different environment.
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, at the end of its own life.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// In a case, "@" at the start of a path stands for the test's temporary folder; other paths are
// used as they are. nullopt means the variable or override is not set.
struct Resolution {
    std::string name;
    std::optional<std::string> overrideDir;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};
// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const Resolution& resolution, std::ostream* out) {
    *out << resolution.name;
}

class DataFolderResolves : public ::testing::TestWithParam<Resolution> {
  protected:
    // Swaps only a leading "@": with the folder /tmp/a, "@/xdg" becomes "/tmp/a/xdg", while
    // "relative/xdg", "" and nullopt come back unchanged.
    std::optional<std::string> place(std::optional<std::string> path) const {
        if (path && path->rfind('@', 0) == 0) path->replace(0, 1, folder_.path().string());
        return path;
    }

    TempFolder folder_;
};

TEST_P(DataFolderResolves, ToTheRightFolderAndCreatesIt) {
    const Resolution& c = GetParam();
    // Both guards need names: an unnamed temporary would restore its variable at the end of the
    // statement, before the call under test.
    ScopedEnv xdg("XDG_DATA_HOME", place(c.xdgDataHome));
    ScopedEnv home("HOME", place(c.home));

    const fs::path resolved = korvane::resolveDataFolder(place(c.overrideDir));
    EXPECT_EQ(resolved, fs::path(*place(c.expected)));
    EXPECT_TRUE(fs::is_directory(resolved));
}

// The last argument makes each case's name the suffix of its test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    DataFolder, DataFolderResolves,
    ::testing::Values(
        Resolution{"OverrideWinsOverEverything", "@/mine/data", "@/xdg", "@/home", "@/mine/data"},
        Resolution{"XdgDataHomeWhenNoOverride", std::nullopt, "@/xdg", "@/home", "@/xdg/korvane"},
        Resolution{"HomeWhenXdgUnset", std::nullopt, std::nullopt, "@/home",
                   "@/home/.local/share/korvane"},
        Resolution{"HomeWhenXdgEmpty", std::nullopt, "", "@/home", "@/home/.local/share/korvane"},
        // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
        Resolution{"HomeWhenXdgRelative", std::nullopt, "relative/xdg", "@/home",
                   "@/home/.local/share/korvane"},
        Resolution{"OverrideWithNoEnvironment", "@/only", std::nullopt, std::nullopt, "@/only"}),
    [](const ::testing::TestParamInfo<Resolution>& info) { return info.param.name; });

TEST(DataFolder, ExistingFolderAndItsFilesAreKept) {
    TempFolder folder;
    const fs::path data = folder.path() / "data";
    fs::create_directory(data);
    writeBytes(data / "saved.db", "kept");
    EXPECT_EQ(korvane::resolveDataFolder(data.string()), data);
    EXPECT_TRUE(fs::exists(data / "saved.db"));
}

// The message must name the folder and say why it cannot be used.
TEST(DataFolder, FailureNamesTheFolderAndTheReason) {
    TempFolder folder;
    writeBytes(folder.path() / "plain", "a file");
    // The first path fails because its parent is a plain file, so the folder cannot be created;
    // the second already exists but is itself a file.
    const std::vector<std::pair<fs::path, std::string>> cases{
        {folder.path() / "plain" / "data", "Not a directory"},
        {folder.path() / "plain", "not a folder"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            korvane::resolveDataFolder(path.string());
            // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
            ADD_FAILURE() << "accepted " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(path.string()));
            EXPECT_THAT(error.what(), HasSubstr(reason));
        }
    }
}

TEST(DataFolder, NoOverrideAndNoEnvironmentIsAnError) {
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    try {
        korvane::resolveDataFolder(std::nullopt);
        FAIL() << "a folder was chosen with nothing to go on";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("XDG_DATA_HOME"));
        EXPECT_THAT(error.what(), HasSubstr("HOME"));
    }
}

TEST(DataFolder, EmptyOverrideIsAnError) {
    // An empty string is still an override, unlike nullopt, so it is refused rather than passed
    // over in favour of the environment.
    EXPECT_THROW(korvane::resolveDataFolder(std::string()), std::runtime_error);
}

}  // namespace
}  // namespace kv
