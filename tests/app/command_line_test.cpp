/*
 * Calls the command line parser directly, without starting a game, and checks its two kinds of
 * result. Either exitNow is false and the options are filled in, or it is true and an exit code
 * and a message say why the game should not run. The tests look at exitNow before the options,
 * since those matter only when the game goes on.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace kv {
namespace {

// Puts the program's name in front, as main would receive it, so the tests list only the real
// arguments. The list is taken by value because it is changed here.
korvane::ParsedCommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "korvane");
    return korvane::parseCommandLine(int(args.size()), args.data());
}

TEST(CommandLine, OptionsAreRead) {
    const auto p =
        parse({"--headless", "--scene", "Main", "--frames", "600", "--data-dir", "/tmp/x"});
    ASSERT_FALSE(p.exitNow) << p.message;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.scene, "Main");
    EXPECT_EQ(p.options.frames, 600);
    EXPECT_EQ(p.options.dataDir, "/tmp/x");
    EXPECT_EQ(p.options.frameSeconds, 1.0f / 60) << "headless frames last 1/60 s unless told";
    EXPECT_FALSE(p.options.startupReport);
    // The flag is off in the parse above and on here, so it comes from the argument and not from a
    // default.
    EXPECT_TRUE(parse({"--startup-report"}).options.startupReport);
}

TEST(CommandLine, RidesAreRecordedOrReplayed) {
    const auto record = parse({"--record", "a.ride", "--frame-seconds", "0.025"});
    ASSERT_FALSE(record.exitNow) << record.message;
    EXPECT_EQ(record.options.record, "a.ride");
    // Exact comparison works because the text must become the same float as the literal.
    EXPECT_EQ(record.options.frameSeconds, 0.025f);
    const auto replay = parse({"--headless", "--replay", "a.ride"});
    ASSERT_FALSE(replay.exitNow) << replay.message;
    EXPECT_EQ(replay.options.replay, "a.ride");
}

TEST(CommandLine, BadInputIsAClearErrorAndHelpIsNot) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    // A frame count must be a whole number of at least 1 that fits its type; the 20 digit one is
    // beyond even 64 bits. A frame of 0 or 2 seconds is refused, while 0.025 passes above. A
    // missing script is already caught here, before any scene is loaded.
    const Case cases[] = {
        {{"--speed", "3"}, "--speed"},
        {{"--frames", "many"}, "--frames: \"many\" is not a number of frames: expected a whole"},
        {{"--frames", "-5"}, "--frames: \"-5\" is not a number of frames"},
        {{"--frames", "0"}, "--frames: \"0\" is not a number of frames"},
        {{"--frames", "1.5"}, "--frames: \"1.5\" is not a number of frames"},
        {{"--frames", "99999999999999999999"}, "--frames: \"99999999999999999999\" is not"},
        {{"--script", "/no/such/script.txt"}, "/no/such/script.txt"},
        {{"--headless", "--fullscreen"}, "--fullscreen"},
        {{"--frame-seconds", "0"}, "--frame-seconds"},
        {{"--frame-seconds", "2"}, "--frame-seconds"},
        // A replay plays its own level with its own input only.
        {{"--replay", "a.ride", "--record", "b.ride"}, "--record"},
        {{"--replay", "a.ride", "--scene", "Main"}, "--scene"},
    };
    for (const Case& c : cases) {
        const auto p = parse(c.args);
        EXPECT_TRUE(p.exitNow);
        EXPECT_EQ(p.exitCode, 2);
        EXPECT_NE(p.message.find(c.mentions), std::string::npos) << p.message;
    }
    // Help also stops the game from starting, but with status 0, so exitNow alone does not mean an
    // error.
    const auto help = parse({"--help"});
    EXPECT_TRUE(help.exitNow);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("--scene"), std::string::npos);
}

}  // namespace
}  // namespace kv
