/*
 * Feeds TOML text to korvane::loadConfig and checks the Config that comes back, or the ConfigError
 * thrown instead. Accepted input is compared with a Config built by hand from the defaults, so a
 * key that changes some other field fails the test as well. Refused input goes mostly through one
 * table of cases and one parameterised test, which looks in the message for the file, the line,
 * the dotted key and the problem. The fixture gives each test its own folder and a path in it;
 * nothing is at that path until a test writes there, and the missing-file case depends on that.
 */
#include "app/config.h"

#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::temp::TempFolder;
using test::temp::writeBytes;
using ::testing::HasSubstr;

class ConfigFile : public ::testing::Test {
  protected:
    // Writes the text first and then reads it back through the real file, so line numbers in
    // errors count from the first character of content. A ConfigError passes through to the
    // caller, which the tests of refused addresses rely on.
    korvane::Config load(const std::string& content) {
        writeBytes(file_, content);
        return korvane::loadConfig(file_);
    }

    // Must stay declared before file_: members are initialised in order of declaration, and file_
    // is built from folder_.path().
    TempFolder folder_;
    // Only a path at this point; constructing the fixture creates no file here.
    fs::path file_ = folder_.path() / "korvane.toml";
};

TEST(ConfigShipped, LoadsAndEqualsTheDefaults) {
    // KORVANE_SOURCE_DIR has to be defined by the build as the source tree's path, so the test
    // reads the file in the tree and not a copy of it.
    const korvane::Config shipped =
        korvane::loadConfig(fs::path(KORVANE_SOURCE_DIR) / "config" / "korvane.toml");
    // Ties the shipped file to the defaults in the code: a default changed in one place has to be
    // changed in the other too.
    EXPECT_EQ(shipped, korvane::Config{});
}

TEST_F(ConfigFile, EmptyFileGivesTheDefaults) {
    EXPECT_EQ(load(""), korvane::Config{});
}

TEST_F(ConfigFile, MissingKeysKeepTheirDefaults) {
    korvane::Config expected;
    // Only the two fields written in the file are changed here; the comparison then covers the
    // untouched neighbours, such as the window's height, as well.
    expected.window.width = 800;
    expected.adverts.videoResult = ShowResult::skipped;
    // The [device] header at the end has no keys under it, which shows that an empty section is
    // accepted and changes nothing.
    EXPECT_EQ(load("[window]\nwidth = 800\n[adverts]\nvideo_result = \"skipped\"\n[device]\n"),
              expected);
}

TEST_F(ConfigFile, ReadsEveryKeyIntoItsOwnField) {
    // The texts all differ from one another, and so do the three advert times (2.5, 7.5 and 30),
    // so two keys read into each other's fields would show up. A new key should be added both here
    // and to the expected value below.
    const korvane::Config loaded = load(R"toml(
[window]
width = 1920
height = 1080
fullscreen = true
target_fps = 144

[audio]
master_volume = 0.25

[adverts]
mode = "off"
network_app_id = "app-a"
banner_unit_id = "banner-b"
interstitial_unit_id = "interstitial-c"
video_game_id = "game-d"
load_seconds = 2.5
fill = false
interstitial_close_seconds = 7.5
video_seconds = 30
video_result = "failed"

[device]
online = false

[links]
store_page = "https://example.com/s"
developer_page = "https://example.com/d"
privacy_page = "https://example.com/p"
other_games = ["https://g1.example.com", "https://g2.example.com:8443/x?y=1#z",
               "https://g3.example.com/", "https://G4.Example.com/a%20b"]

[analytics]
enabled = false
)toml");

    // Starts from the defaults because the text has no [controls] section: those bindings must
    // come out unchanged.
    korvane::Config expected;
    // Filled by position, in the order width, height, fullscreen, target fps. A field inserted or
    // moved in the struct shifts these values, so this line must follow the declaration.
    expected.window = {1920, 1080, true, 144};
    // 0.25, like 2.5 and 7.5 below, has an exact binary form, so comparing with == is sound here.
    expected.audio.masterVolume = 0.25;
    // Also by position: mode, the four ids, load time, fill, interstitial close time, video time
    // and video result. Neighbours of the same type can be swapped without a compile error.
    expected.adverts = {korvane::AdvertMode::off,
                        "app-a",
                        "banner-b",
                        "interstitial-c",
                        "game-d",
                        2.5,
                        false,
                        7.5,
                        30,
                        ShowResult::failed};
    expected.device.online = false;
    // The port, query, fragment, capital letters in the host and %20 must come back exactly as
    // written, so loading may not normalise an address.
    expected.links = {"https://example.com/s",
                      "https://example.com/d",
                      "https://example.com/p",
                      {"https://g1.example.com", "https://g2.example.com:8443/x?y=1#z",
                       "https://g3.example.com/", "https://G4.Example.com/a%20b"}};
    expected.analytics.enabled = false;
    EXPECT_EQ(loaded, expected);
}

TEST_F(ConfigFile, EveryChoiceIsAccepted) {
    // Listed by hand, so a new mode is not covered until its text and value are added here.
    const std::vector<std::pair<std::string, korvane::AdvertMode>> modes{
        {"simulated", korvane::AdvertMode::simulated}, {"off", korvane::AdvertMode::off}};
    for (const auto& [text, mode] : modes) {
        // The text is streamed into the failure message because the loop runs the same assertion
        // for each pair; without it a failure would not say which choice broke.
        EXPECT_EQ(load("[adverts]\nmode = \"" + text + "\"\n").adverts.mode, mode) << text;
    }
    const std::vector<std::pair<std::string, ShowResult>> results{
        {"finished", ShowResult::finished},
        {"skipped", ShowResult::skipped},
        {"failed", ShowResult::failed}};
    for (const auto& [text, result] : results) {
        EXPECT_EQ(load("[adverts]\nvideo_result = \"" + text + "\"\n").adverts.videoResult, result)
            << text;
    }
}

// A written action has its whole list replaced, not extended, while an action left out keeps its
// default bindings.
TEST_F(ConfigFile, ControlsReplaceTheActionsTheyNameAndKeepTheRest) {
    korvane::Config expected;
    expected.controls.of(Action::throttle) = {"I", "pad:a"};
    expected.controls.of(Action::restart) = {"T"};
    // An empty list leaves the action with no binding at all, which is different from leaving the
    // key out.
    expected.controls.of(Action::resume) = {};
    // "I" and "T" must not be default bindings of other actions. The loader refuses an input that
    // already drives another action by default, as the BindingOfADefaultAction case shows, and
    // this load would then throw.
    EXPECT_EQ(load("[controls]\nthrottle = [\"I\", \"pad:a\"]\nrestart = [\"T\"]\n"
                   "resume = []\n"),
              expected);
}

TEST_F(ConfigFile, EachLimitItselfIsAccepted) {
    // Sits exactly on the upper limits; the table of refused files has the values just past them,
    // such as 1001 fps and 86400.5 seconds. The throttle list is F1 to F12 (12), I, J and K (3)
    // and pad:x (1), which makes 16, and 17 is refused. Two of the times are written as integers
    // and one as a float, so both spellings meet the limit.
    const korvane::Config loaded = load(
        "[window]\ntarget_fps = 1000\n"
        "[adverts]\nload_seconds = 86400\ninterstitial_close_seconds = 86400\n"
        "video_seconds = 86400.0\n"
        "[controls]\nthrottle = [\"F1\", \"F2\", \"F3\", \"F4\", \"F5\", \"F6\", \"F7\", \"F8\", "
        "\"F9\", \"F10\", \"F11\", \"F12\", \"I\", \"J\", \"K\", \"pad:x\"]\n");
    EXPECT_EQ(loaded.window.targetFps, 1000);
    EXPECT_EQ(loaded.adverts.loadSeconds, 86400.0);
    EXPECT_EQ(loaded.adverts.interstitialCloseSeconds, 86400.0);
    EXPECT_EQ(loaded.adverts.videoSeconds, 86400.0);
    EXPECT_EQ(loaded.controls.of(Action::throttle).size(), 16u);
}

TEST_F(ConfigFile, WholeNumberIsAcceptedForAFloat) {
    // TOML keeps integers and floats apart, so 0 and 3 arrive as integers and must be converted.
    // The reverse is refused: 59.9 for target_fps is an error. The volume of 0 is also the lowest
    // one allowed.
    const korvane::Config loaded =
        load("[audio]\nmaster_volume = 0\n[adverts]\nload_seconds = 3\n");
    EXPECT_EQ(loaded.audio.masterVolume, 0.0);
    EXPECT_EQ(loaded.adverts.loadSeconds, 3.0);
}

// content: nullopt means the file is not there at all.
struct BadConfig {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    std::string name;
    std::optional<std::string> content;
    std::string key;       // dotted path the message must name; empty when none applies
    std::string line;      // ":<line>:" the message must contain; empty when none applies
    std::string expected;  // what the message must say was wrong
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadConfig. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadConfig& bad, std::ostream* out) {
    *out << bad.name;
}

// ConfigFile already derives from ::testing::Test, so only the parameter interface is added. Each
// row of the table runs with a fixture of its own, and no file carries over from one row to the
// next.
class ConfigRejects : public ConfigFile, public ::testing::WithParamInterface<BadConfig> {};

TEST_P(ConfigRejects, MessageNamesFileKeyLineAndProblem) {
    const BadConfig& bad = GetParam();
    // Skipping the write is what makes the file missing, as nothing else puts one at this path.
    if (bad.content) writeBytes(file_, *bad.content);
    try {
        korvane::loadConfig(file_);
        // Reached only when nothing was thrown. FAIL records the failure and returns from the
        // test; it is not caught by the handler below.
        FAIL() << "the file was accepted";
    } catch (const korvane::ConfigError& error) {
        const std::string message = error.what();
        EXPECT_THAT(message, HasSubstr(file_.string()));
        if (!bad.key.empty()) {
            EXPECT_THAT(message, HasSubstr(bad.key));
        }
        if (!bad.line.empty()) {
            // Looks for the path and the line joined, such as "korvane.toml:2:", so a ":2:"
            // elsewhere in the message does not count.
            EXPECT_THAT(message, HasSubstr(file_.string() + bad.line));
        }
        EXPECT_THAT(message, HasSubstr(bad.expected));
    }
}

// The line is counted in the content of the row: in UnknownSection, [windows] comes after
// [window], width and a blank line, hence ":4:". An array spread over two lines, as in
// TooManyBindings, is reported at the line of its key. Widths and frame rates of 3000000000 must
// be quoted in full, so the range has to be checked before the value is narrowed to an int.
// FileTooLarge has 9 bytes of header and 1048576 of filler, 9 over the limit. ThreeOtherGames uses
// entries that are no web addresses, so the count must be reported before the addresses are
// judged.
const std::vector<BadConfig> badConfigs{
    {"MissingFile", std::nullopt, "", "", "does not exist"},
    {"SyntaxError", "[window]\nwidth = = 3\n", "", ":2:", ""},
    {"UnknownSection", "[window]\nwidth = 5\n\n[windows]\nheight = 5\n", "windows",
     ":4:", "unknown section"},
    {"UnknownKey", "[window]\nwidth = 5\nwidht = 5\n", "window.widht", ":3:", "unknown key"},
    {"UnknownNestedTable", "[window]\n[window.extra]\nsize = 1\n", "window.extra",
     ":2:", "unknown key"},
    {"SectionNotATable", "window = 5\n", "window", ":1:", "expected a table, found an integer"},
    {"TextForInteger", "[window]\nwidth = \"wide\"\n", "window.width",
     ":2:", "expected an integer, found a text"},
    {"FloatForInteger", "[window]\n\ntarget_fps = 59.9\n", "window.target_fps",
     ":3:", "expected an integer, found a float"},
    {"IntegerForBoolean", "[window]\nfullscreen = 1\n", "window.fullscreen",
     ":2:", "expected a boolean, found an integer"},
    {"TextForFloat", "[audio]\nmaster_volume = \"loud\"\n", "audio.master_volume",
     ":2:", "expected a float, found a text"},
    {"IntegerForText", "[adverts]\nnetwork_app_id = 5\n", "adverts.network_app_id",
     ":2:", "expected a text, found an integer"},
    {"BooleanForText", "[adverts]\nbanner_unit_id = true\n", "adverts.banner_unit_id",
     ":2:", "expected a text, found a boolean"},
    {"TextForBoolean", "[analytics]\nenabled = \"yes\"\n", "analytics.enabled",
     ":2:", "expected a boolean, found a text"},
    {"BadVideoResult", "[adverts]\nvideo_result = \"sometimes\"\n", "adverts.video_result",
     ":2:", R"(expected one of "finished", "skipped", "failed")"},
    {"BadAdvertMode", "[adverts]\nmode = \"real\"\n", "adverts.mode",
     ":2:", R"("real" is not allowed; expected one of "simulated", "off")"},
    {"ChoiceWrongCase", "[adverts]\nmode = \"Off\"\n", "adverts.mode",
     ":2:", "\"Off\" is not allowed"},
    {"ChoiceNotAText", "[adverts]\nvideo_result = 1\n", "adverts.video_result",
     ":2:", "expected a text, found an integer"},
    {"FillNotABoolean", "[adverts]\nfill = \"yes\"\n", "adverts.fill",
     ":2:", "expected a boolean, found a text"},
    {"OnlineNotABoolean", "[device]\n\nonline = 0\n", "device.online",
     ":3:", "expected a boolean, found an integer"},
    {"UnknownDeviceKey", "[device]\nofline = true\n", "device.ofline",
     ":2:", "unknown key; [device] has online"},
    {"OldAdsSection", "[ads]\nsim_video = \"fill\"\n", "ads", ":1:", "unknown section"},
    {"ThreeOtherGames", "[links]\nother_games = [\"a\", \"b\", \"c\"]\n", "links.other_games",
     ":2:", "expected an array of 4 web addresses, found 3 entries"},
    {"FiveOtherGames", "[links]\nother_games = [\"a\", \"b\", \"c\", \"d\", \"e\"]\n",
     "links.other_games", ":2:", "found 5 entries"},
    {"OtherGamesNotAnArray", "[links]\nother_games = \"a\"\n", "links.other_games",
     ":2:", "expected an array of 4 web addresses, found a text"},
    {"OtherGameNotAText",
     "[links]\nother_games = [\"https://a.example\", 2, \"https://c.example\", "
     "\"https://d.example\"]\n",
     "links.other_games[1]", ":2:", "expected a text, found an integer"},
    {"ZeroWidth", "[window]\nwidth = 0\n", "window.width", ":2:", "found 0"},
    {"WidthBeyondInt", "[window]\nwidth = 3000000000\n", "window.width", ":2:", "found 3000000000"},
    {"WidthBeyondScreens", "[window]\nwidth = 20000\n", "window.width",
     ":2:", "expected an integer from 1 to 16384, found 20000"},
    {"HeightBeyondScreens", "[window]\n\nheight = 16385\n", "window.height",
     ":3:", "expected an integer from 1 to 16384, found 16385"},
    {"FileTooLarge", "[window]\n" + std::string(1024 * 1024, '#'), "", "",
     "larger than 1048576 bytes (the limit for a config file)"},
    {"VolumeAboveOne", "[audio]\nmaster_volume = 1.5\n", "audio.master_volume",
     ":2:", "expected a float from 0 to 1"},
    {"NegativeLoadTime", "[adverts]\nload_seconds = -1.0\n", "adverts.load_seconds",
     ":2:", "found -1"},
    {"NegativeCloseTime", "[adverts]\ninterstitial_close_seconds = -3\n",
     "adverts.interstitial_close_seconds", ":2:", "found -3"},
    {"NegativeVideoTime", "[adverts]\nvideo_seconds = -0.5\n", "adverts.video_seconds",
     ":2:", "found -0.5"},
    {"NotANumberVolume", "[audio]\nmaster_volume = nan\n", "audio.master_volume",
     ":2:", "found nan"},
    {"LoadTimeBeyondADay", "[adverts]\nload_seconds = 86400.5\n", "adverts.load_seconds",
     ":2:", "expected a float from 0 to 86400, found 86400.5"},
    {"LoadTimePastTheTimer", "[adverts]\n\nload_seconds = 1e10\n", "adverts.load_seconds",
     ":3:", "expected a float from 0 to 86400, found 1e+10"},
    {"EndlessLoadTime", "[adverts]\nload_seconds = inf\n", "adverts.load_seconds",
     ":2:", "found inf"},
    {"CloseTimePastTheTimer", "[adverts]\ninterstitial_close_seconds = 9.3e9\n",
     "adverts.interstitial_close_seconds",
     ":2:", "expected a float from 0 to 86400, found 9.3e+09"},
    {"CloseTimeBeyondADay", "[adverts]\ninterstitial_close_seconds = 86401\n",
     "adverts.interstitial_close_seconds", ":2:", "found 86401"},
    {"VideoTimePastTheTimer", "[adverts]\nvideo_seconds = 1e300\n", "adverts.video_seconds",
     ":2:", "expected a float from 0 to 86400, found 1e+300"},
    {"VideoTimeBeyondADay", "[adverts]\nvideo_seconds = 100000\n", "adverts.video_seconds",
     ":2:", "found 100000"},
    {"ZeroTargetFps", "[window]\ntarget_fps = 0\n", "window.target_fps",
     ":2:", "expected an integer from 1 to 1000, found 0"},
    {"TargetFpsBeyondDisplays", "[window]\ntarget_fps = 1001\n", "window.target_fps",
     ":2:", "expected an integer from 1 to 1000, found 1001"},
    {"TargetFpsBeyondInt", "[window]\ntarget_fps = 3000000000\n", "window.target_fps",
     ":2:", "found 3000000000"},
    {"TooManyBindings",
     "[controls]\nthrottle = [\"F1\", \"F2\", \"F3\", \"F4\", \"F5\", \"F6\", \"F7\", \"F8\", "
     "\"F9\",\n    \"F10\", \"F11\", \"F12\", \"I\", \"J\", \"K\", \"L\", \"M\"]\n",
     "controls.throttle", ":2:", "expected at most 16 key names and gamepad inputs, found 17"},
    {"UnknownAction", "[controls]\njump = [\"Space\"]\n", "controls.jump", ":2:",
     "unknown key; [controls] has throttle, brake, lean-back, lean-forward, pause, restart, "
     "resume"},
    {"UnknownKeyName", "[controls]\nthrottle = [\"Up\", \"Lft\"]\n", "controls.throttle[1]",
     ":2:", "\"Lft\": unknown key name"},
    {"UnknownPadInput", "[controls]\n\nbrake = [\"pad:trigger\"]\n", "controls.brake[0]",
     ":3:", "\"pad:trigger\": unknown gamepad input; after \"pad:\" comes one of a, b,"},
    {"BindingsNotAnArray", "[controls]\npause = \"P\"\n", "controls.pause",
     ":2:", "expected an array of key names and gamepad inputs, found a text"},
    {"BindingNotAText", "[controls]\nrestart = [\"R\", 5]\n", "controls.restart[1]",
     ":2:", "expected a key name or gamepad input (a text), found an integer"},
    {"BindingOfTwoWrittenActions", "[controls]\nthrottle = [\"I\"]\nbrake = [\"i\"]\n",
     "controls.throttle", ":2:", "\"I\" drives brake; a key or gamepad input drives one action"},
    {"BindingOfADefaultAction", "[controls]\nbrake = [\"W\"]\n", "controls.brake",
     ":2:", "\"W\" drives throttle already (by default)"},
};

// Must stay below badConfigs: both are set up during static initialisation, which within one
// source file runs from top to bottom, and ValuesIn reads the table at that moment.
INSTANTIATE_TEST_SUITE_P(Config, ConfigRejects, ::testing::ValuesIn(badConfigs),
                         [](const ::testing::TestParamInfo<BadConfig>& info) {
                             // Names each case after its row instead of its index, so a single one
                             // can be picked with a test filter and keeps its name when rows are
                             // added above it.
                             return info.param.name;
                         });

// Each web address key refuses what the device would refuse, naming the key and the address.
struct BadAddress {
    std::string key;      // as written in [links]
    std::string named;    // the dotted key the message names
    std::string address;  // a TOML basic string's content
    std::string shown;    // the address as the message shows it
};

TEST_F(ConfigFile, AnyAddressButHttpsStopsTheStartWithItsKey) {
    const std::vector<BadAddress> cases{
        {"store_page", "links.store_page", "file:///etc/passwd", "file:///etc/passwd"},
        {"developer_page", "links.developer_page", "javascript:alert(1)", "javascript:alert(1)"},
        {"privacy_page", "links.privacy_page", "/home/player/privacy.html",
         "/home/player/privacy.html"},
        {"store_page", "links.store_page", "https://example.com/a b", "https://example.com/a b"},
        {"store_page", "links.store_page", "https://example.com/\\u0007", "https://example.com/\a"},
        {"privacy_page", "links.privacy_page", "http://example.com", "http://example.com"},
    };
    for (const auto& bad : cases) {
        try {
            load("[links]\n" + bad.key + " = \"" + bad.address + "\"\n");
            // ADD_FAILURE rather than FAIL, so the loop goes on and the remaining addresses are
            // still tried.
            ADD_FAILURE() << bad.address << " was accepted";
        } catch (const korvane::ConfigError& error) {
            // One long substring fixes the order of the parts: file, line, key, expectation,
            // address. The line is 2 in each case because load puts the key right under the
            // header.
            EXPECT_THAT(error.what(), HasSubstr(file_.string() + ":2: " + bad.named +
                                                ": expected an https:// web address, found \"" +
                                                bad.shown + "\""));
        }
    }
}

TEST_F(ConfigFile, OtherGameWithABadAddressIsNamedByItsPlace) {
    try {
        load(
            "[links]\nother_games = [\"https://a.example\", \"https://b.example\",\n"
            "    \"file:///c\", \"https://d.example\"]\n");
        FAIL() << "the file address was accepted";
    } catch (const korvane::ConfigError& error) {
        EXPECT_THAT(error.what(), HasSubstr(":3: links.other_games[2]: expected an https:// web "
                                            "address, found \"file:///c\""));
    }
}

TEST_F(ConfigFile, PlayersControlsFileHasTheSameLimitOfBindings) {
    std::string bindings;
    // The separator is left out only while the string is still empty, which gives 17 entries with
    // 16 commas. All of them are "I", so the count must be reported rather than the repetition.
    for (int i = 0; i < 17; ++i) bindings += std::string(bindings.empty() ? "" : ", ") + "\"I\"";
    writeBytes(file_, "[controls]\nthrottle = [" + bindings + "]\n");
    try {
        // Goes through loadControls, a second way in besides loadConfig, and expects the same
        // wording from it.
        korvane::loadControls(file_, defaultControls());
        FAIL() << "17 bindings were accepted";
    } catch (const korvane::ConfigError& error) {
        EXPECT_THAT(error.what(), HasSubstr(file_.string() +
                                            ":2: controls.throttle: expected at most 16 key names "
                                            "and gamepad inputs, found 17"));
    }
}

TEST(ConfigDevice, AnEndlessFileIsRefusedAtTheSizeLimit) {
    try {
        // This device never reaches an end and reports no useful size, so the limit must hold
        // while reading; a check of the size beforehand would let it through. The limit of 1048576
        // bytes is 1024 * 1024.
        korvane::loadConfig("/dev/zero");
        FAIL() << "/dev/zero was accepted";
    } catch (const korvane::ConfigError& error) {
        EXPECT_THAT(error.what(), HasSubstr("/dev/zero: larger than 1048576 bytes"));
    }
}

TEST_F(ConfigFile, FolderInsteadOfAFileIsRejected) {
    // Puts a folder at the very path of the config file, so the path exists but cannot be read as
    // a file.
    fs::create_directory(file_);
    try {
        korvane::loadConfig(file_);
        FAIL() << "a folder was accepted";
    } catch (const korvane::ConfigError& error) {
        // The problem follows the path directly, with no line number, since there is no text to
        // point into.
        EXPECT_THAT(error.what(), HasSubstr(file_.string() + ": the config file is a folder"));
    }
}

}  // namespace
}  // namespace kv
