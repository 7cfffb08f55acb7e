#include "app/config.h"

#include "app/temp_folder.h"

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
    Config load(const std::string& content) {
        writeBytes(file_, content);
        return loadConfig(file_);
    }

    TempFolder folder_;
    fs::path file_ = folder_.path() / "korvane.toml";
};

TEST(ConfigShipped, LoadsAndEqualsTheDefaults) {
    const Config shipped = loadConfig(fs::path(KORVANE_SOURCE_DIR) / "config" / "korvane.toml");
    EXPECT_EQ(shipped, Config{});
}

TEST_F(ConfigFile, EmptyFileGivesTheDefaults) {
    EXPECT_EQ(load(""), Config{});
}

TEST_F(ConfigFile, MissingKeysKeepTheirDefaults) {
    Config expected;
    expected.window.width = 800;
    expected.ads.simVideo = SimResponse::offline;
    EXPECT_EQ(load("[window]\nwidth = 800\n[ads]\nsim_video = \"offline\"\n[share]\n"), expected);
}

TEST_F(ConfigFile, ReadsEveryKeyIntoItsOwnField) {
    const Config loaded = load(R"toml(
[window]
width = 1920
height = 1080
fullscreen = true
target_fps = 144

[audio]
master_volume = 0.25

[ads]
network_app_id = "app-a"
banner_unit_id = "banner-b"
interstitial_unit_id = "interstitial-c"
video_game_id = "game-d"
video_placement = "place-e"
rewarded_placement = "reward-f"
test_mode = false
sim_banner = "no-fill"
sim_interstitial = "fail"
sim_video = "offline"
sim_rewarded = "fail"
sim_load_seconds = 2.5

[links]
store_page = "https://example.com/s"
developer_page = "https://example.com/d"
privacy_page = "https://example.com/p"
other_games = ["g1", "g2", "g3", "g4"]

[share]
subject = "Look"
text = "Play {store_page} now"

[analytics]
enabled = false
)toml");

    Config expected;
    expected.window = {1920, 1080, true, 144};
    expected.audio.masterVolume = 0.25;
    expected.ads = {
        "app-a",           "banner-b", "interstitial-c",    "game-d",          "place-e",
        "reward-f",        false,      SimResponse::noFill, SimResponse::fail, SimResponse::offline,
        SimResponse::fail, 2.5};
    expected.links = {"https://example.com/s",
                      "https://example.com/d",
                      "https://example.com/p",
                      {"g1", "g2", "g3", "g4"}};
    expected.share = {"Look", "Play {store_page} now"};
    expected.analytics.enabled = false;
    EXPECT_EQ(loaded, expected);
}

TEST_F(ConfigFile, EverySimulatedResponseIsAccepted) {
    const std::vector<std::pair<std::string, SimResponse>> responses{
        {"fill", SimResponse::fill},
        {"no-fill", SimResponse::noFill},
        {"fail", SimResponse::fail},
        {"offline", SimResponse::offline}};
    for (const auto& [text, response] : responses) {
        EXPECT_EQ(load("[ads]\nsim_banner = \"" + text + "\"\n").ads.simBanner, response) << text;
    }
}

TEST_F(ConfigFile, WholeNumberIsAcceptedForAFloat) {
    const Config loaded = load("[audio]\nmaster_volume = 0\n[ads]\nsim_load_seconds = 3\n");
    EXPECT_EQ(loaded.audio.masterVolume, 0.0);
    EXPECT_EQ(loaded.ads.simLoadSeconds, 3.0);
}

TEST(ConfigShareText, FillsInTheStorePageEverywhere) {
    Config config;
    config.links.storePage = "https://example.com/korvane/store?ref={store_page}";
    config.share.text = "{store_page} and again {store_page}.";
    EXPECT_EQ(config.shareText(),
              "https://example.com/korvane/store?ref={store_page} and again "
              "https://example.com/korvane/store?ref={store_page}.");

    config.share.text = "No address here";
    EXPECT_EQ(config.shareText(), "No address here");
}

// content: nullopt means the file is not there at all.
struct BadConfig {
    std::string name;
    std::optional<std::string> content;
    std::string key;       // dotted path the message must name; empty when none applies
    std::string line;      // ":<line>:" the message must contain; empty when none applies
    std::string expected;  // what the message must say was wrong
};
void PrintTo(const BadConfig& bad, std::ostream* out) {
    *out << bad.name;
}

class ConfigRejects : public ConfigFile, public ::testing::WithParamInterface<BadConfig> {};

TEST_P(ConfigRejects, MessageNamesFileKeyLineAndProblem) {
    const BadConfig& bad = GetParam();
    if (bad.content) writeBytes(file_, *bad.content);
    try {
        loadConfig(file_);
        FAIL() << "the file was accepted";
    } catch (const ConfigError& error) {
        const std::string message = error.what();
        EXPECT_THAT(message, HasSubstr(file_.string()));
        if (!bad.key.empty()) {
            EXPECT_THAT(message, HasSubstr(bad.key));
        }
        if (!bad.line.empty()) {
            EXPECT_THAT(message, HasSubstr(file_.string() + bad.line));
        }
        EXPECT_THAT(message, HasSubstr(bad.expected));
    }
}

const std::vector<BadConfig> kBadConfigs{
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
    {"IntegerForText", "[ads]\nnetwork_app_id = 5\n", "ads.network_app_id",
     ":2:", "expected a text, found an integer"},
    {"BooleanForText", "[share]\ntext = true\n", "share.text",
     ":2:", "expected a text, found a boolean"},
    {"TextForBoolean", "[analytics]\nenabled = \"yes\"\n", "analytics.enabled",
     ":2:", "expected a boolean, found a text"},
    {"BadSimValue", "[ads]\nsim_video = \"sometimes\"\n", "ads.sim_video",
     ":2:", R"("fill", "no-fill", "fail", "offline")"},
    {"SimValueWrongCase", "[ads]\nsim_rewarded = \"Fill\"\n", "ads.sim_rewarded",
     ":2:", "\"Fill\" is not allowed"},
    {"ThreeOtherGames", "[links]\nother_games = [\"a\", \"b\", \"c\"]\n", "links.other_games",
     ":2:", "expected an array of 4 texts, found 3 entries"},
    {"FiveOtherGames", "[links]\nother_games = [\"a\", \"b\", \"c\", \"d\", \"e\"]\n",
     "links.other_games", ":2:", "found 5 entries"},
    {"OtherGamesNotAnArray", "[links]\nother_games = \"a\"\n", "links.other_games",
     ":2:", "expected an array of 4 texts, found a text"},
    {"OtherGameNotAText", "[links]\nother_games = [\"a\", 2, \"c\", \"d\"]\n",
     "links.other_games[1]", ":2:", "expected a text, found an integer"},
    {"ZeroWidth", "[window]\nwidth = 0\n", "window.width", ":2:", "found 0"},
    {"WidthBeyondInt", "[window]\nwidth = 3000000000\n", "window.width", ":2:", "found 3000000000"},
    {"VolumeAboveOne", "[audio]\nmaster_volume = 1.5\n", "audio.master_volume",
     ":2:", "expected a float from 0 to 1"},
    {"NegativeLoadTime", "[ads]\nsim_load_seconds = -1.0\n", "ads.sim_load_seconds",
     ":2:", "found -1"},
    {"NotANumberVolume", "[audio]\nmaster_volume = nan\n", "audio.master_volume",
     ":2:", "found nan"},
};

INSTANTIATE_TEST_SUITE_P(Config, ConfigRejects, ::testing::ValuesIn(kBadConfigs),
                         [](const ::testing::TestParamInfo<BadConfig>& info) {
                             return info.param.name;
                         });

TEST_F(ConfigFile, FolderInsteadOfAFileIsRejected) {
    fs::create_directory(file_);
    try {
        loadConfig(file_);
        FAIL() << "a folder was accepted";
    } catch (const ConfigError& error) {
        EXPECT_THAT(error.what(), HasSubstr(file_.string() + ": the config file is a folder"));
    }
}

}  // namespace
}  // namespace kv
