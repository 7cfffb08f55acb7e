/*
 * Turns the process arguments into an Options value, or into a message and exit code for the
 * caller to act on. Each option is bound to a field of the result, so CLI11 fills the fields while
 * it parses, and one that is not given keeps its default. Nothing is printed and the process is
 * not ended here.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <limits>
#include <string>

namespace korvane {
namespace {

// CLI11's own number checks name the whole range of a double as the limit, and let a count past
// the range of a long through.
const CLI::Validator frameCount(
    [](std::string& text) {
        long count = 0;
        const char* end = text.data() + text.size();
        // from_chars takes no leading space or plus sign and reports a value past a long as an
        // error. "12x" parses as 12 but stops before the end, so it is refused, and "0" or "-3"
        // fails the lower bound. An empty string returned tells CLI11 the text is valid.
        const auto [stop, error] = std::from_chars(text.data(), end, count);
        if (error == std::errc() && stop == end && count >= 1) return std::string();
        return "\"" + text + "\" is not a number of frames: expected a whole number from 1 to " +
               std::to_string(std::numeric_limits<long>::max());
    },
    "FRAMES");

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine result;
    Options& o = result.options;
    CLI::App cli("Korvane: a motorbike stunt game.", "korvane");
    cli.add_flag("--headless", o.headless, "Run with no window, no GL and no audio device");
    cli.add_flag("--windowed", o.windowed, "Play in a window");
    // CLI11 looks an excluded name up at once and throws when it is not there yet, so both options
    // have to be added before this one.
    cli.add_flag("--fullscreen", o.fullscreen, "Play full screen")
        ->excludes("--windowed")
        ->excludes("--headless");
    cli.add_option("--scene", o.scene, "Start in this scene (a name from the scene list)");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(frameCount);
    cli.add_option("--frame-seconds", o.frameSeconds,
                   "Headless: each frame lasts this many seconds (default 1/60)")
        ->check(CLI::Range(0.001f, 1.0f));
    cli.add_option("--data-dir", o.dataDir, "Keep saved keys, logs and screenshots here");
    cli.add_option(
        "--config", o.config,
        "Deployment values and default controls (default: the game's config/korvane.toml)");
    cli.add_option("--script", o.script, "Run an automation script against the game")
        ->check(CLI::ExistingFile);
    cli.add_option("--assets", o.assets,
                   "The assets folder (default: the game's own, installed or in its source tree)")
        ->check(CLI::ExistingDirectory);
    auto* record = cli.add_option("--record", o.record,
                                  "Keep the last ride of this run (level start to finish, crash "
                                  "or restart) in this ride file");
    cli.add_option("--replay", o.replay,
                   "Play a ride file back: exit 0 at the finish, 1 without it, 2 on a bad file")
        ->excludes(record)
        ->excludes("--script")
        ->excludes("--scene");
    cli.add_flag("--startup-report", o.startupReport,
                 "Print how long each start-up step took, once the first frame is on the screen");
    // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
    // would end with code 2 and an error text.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.exitNow = true;
        result.message = cli.help();
    } catch (const CLI::ParseError& e) {
        result.exitNow = true;
        result.exitCode = 2;
        result.message = std::string("korvane: ") + e.what() + "\nRun with --help for the options.";
    }
    return result;
}

}  // namespace korvane
