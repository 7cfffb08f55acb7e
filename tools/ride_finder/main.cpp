// korvane_ride_finder: finds, for each level asked, a ride that reaches its finish
// without a crash and keeps it as LEVEL's ride file (assets/rides/levelNN.ride).
//
//   korvane_ride_finder [--levels 1,4,7-9] [--out assets/rides] [--tries 240] [--jobs 6]
//                       [--polish 12]
//
// Prints a line a level: found or not, the tries (to find it, at flips, at making it quicker),
// the ride's time and flips, what the throttle alone does, and for a level not found, where
// and on what the best try ended.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/ride/ride_file.h"
#include "search.h"

namespace {

namespace fs = std::filesystem;
using namespace ride_finder;

// "1,4,7-9" -> 1 4 7 8 9; throws std::invalid_argument naming the bad part.
std::vector<int> parseLevels(const std::string& text) {
    std::vector<int> levels;
    size_t at = 0;
    // The test is <= so that an empty part is still looked at: "1," leaves "" after the comma,
    // which std::stoi refuses, and so does an empty text.
    while (at <= text.size()) {
        // With no comma left, find gives npos and min turns it into the text's end; `at` then goes
        // one past the end and the loop stops.
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        const size_t dash = part.find('-');
        try {
            const int from = std::stoi(part.substr(0, dash));
            const int to = dash == std::string::npos ? from : std::stoi(part.substr(dash + 1));
            // std::out_of_range is a std::logic_error, as are the exceptions std::stoi throws, so
            // the one catch below gives them all the same message.
            if (from < 1 || to > korvane::rideLevels || from > to) throw std::out_of_range(part);
            // Levels keep the order they were given in, and one named twice is listed twice.
            for (int level = from; level <= to; ++level) levels.push_back(level);
        } catch (const std::logic_error&) {
            throw std::invalid_argument("--levels: \"" + part +
                                        "\" is not a level or a range of levels within 1..30");
        }
        at = comma + 1;
    }
    return levels;
}

// Frames become seconds at 60 a frame-second: 1500 frames read "finishes in 25.0 s".
std::string throttleText(const TryResult& r) {
    char text[96];
    if (r.end == TryEnd::finished)
        std::snprintf(text, sizeof text, "finishes in %.1f s", r.frames / 60.0);
    else
        std::snprintf(text, sizeof text, "%s at x %.0f of %.0f", tryEndName(r.end), r.furthestX,
                      r.finishX);
    return text;
}

void report(int level, const LevelSearch& s) {
    const TryResult& r = s.best;
    if (s.found)
        std::printf(
            "level %2d  found      tries %3d (+%d flips, +%d polish)  time %5.1f s  flips %d back "
            "%d front (score %d)"
            "  throttle only %s\n",
            level, s.tries, s.flipTries, s.polishTries, r.frames / 60.0, r.backFlips, r.frontFlips,
            r.score, throttleText(s.throttleOnly).c_str());
    else
        std::printf(
            "level %2d  NOT FOUND  tries %3d  best %s at x %.1f of %.0f  throttle only %s\n", level,
            s.tries, tryEndName(r.end), r.furthestX, r.finishX,
            throttleText(s.throttleOnly).c_str());
    // The next level's search can take long, so the line is pushed out now even when stdout is a
    // pipe or a file.
    std::fflush(stdout);
}

// Rides the best plan once more with the witness on, since the search's own tries do not note what
// was hit. An empty `hit` drops the last two strings from the line.
void reportCrash(const SearchSettings& settings, const LevelSearch& s) {
    const TryResult w = witnessCrash(settings, s.plan);
    std::printf("          the best try %s at (%.1f, %.1f), pitch %.0f deg, %.1f m/s, %s%s%s\n",
                tryEndName(w.end), w.endPosition.x, w.endPosition.y, w.endPitch, w.endSpeed,
                w.endInAir ? "in the air" : "on the ground", w.hit[0] ? ", rider hit " : "", w.hit);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli("Finds a ride that finishes each level, and keeps it as the level's ride file.",
                 "korvane_ride_finder");
    std::string levelsText = "1-30", out = std::string(KORVANE_SOURCE_DIR) + "/assets/rides";
    std::string assets = std::string(KORVANE_SOURCE_DIR) + "/assets";
    SearchSettings settings;
    cli.add_option("--levels", levelsText, "levels to ride, e.g. 1,4,7-9 (levels with a file)");
    cli.add_option("--out", out, "folder the ride files are written to");
    cli.add_option("--assets", assets, "the game's assets folder");
    // The limit is looked at between batches, so a search may pass it by up to jobs - 1: with 240
    // tries and 6 jobs it goes 1, 7, ... 235, 241.
    cli.add_option("--tries", settings.maxTries, "most tries a level")
        ->check(CLI::Range(8, 100000));
    cli.add_option("--jobs", settings.jobs, "tries run at once")->check(CLI::Range(1, 64));
    cli.add_option("--seed", settings.seed, "seed of the search");
    cli.add_option("--polish", settings.polishRounds,
                   "rounds of --jobs tries that make a found ride quicker (default 12)")
        ->check(CLI::Range(0, 10000));
    bool flips = true;
    cli.add_option(
        "--flips", flips,
        "let the plans flip, and try a back flip on the found ride's jumps (default true)");
    CLI11_PARSE(cli, argc, argv);
    settings.flips = flips;

    int missing = 0;
    try {
        const std::vector<int> levels = parseLevels(levelsText);
        // The ride files of all the tries go here; only the best one of a level is written to
        // `out`.
        korvane::ScratchDataFolder scratch;
        settings.assets = assets;
        settings.scratch = scratch.path();
        fs::create_directories(out);
        for (const int level : levels) {
            char file[32];
            std::snprintf(file, sizeof file, "levels/level%02d.json", level);
            // A level without a scene file is passed over in silence and does not count as
            // missing.
            if (!fs::exists(fs::path(assets) / file)) continue;
            settings.level = level;
            LevelSearch s = searchLevel(settings);
            // Flips come before polish. addFlip takes a finishing ride with more flips however
            // slow it is, which would throw away time already won, while polish never drops below
            // the flips it starts with.
            if (s.found && flips) addFlip(settings, s);
            if (s.found) polish(settings, s);
            report(level, s);
            if (!s.found) {
                // Goes after report so that its indented line stands under the level's own.
                reportCrash(settings, s);
                ++missing;
                continue;
            }
            std::snprintf(file, sizeof file, "level%02d.ride", level);
            korvane::writeRideFile(fs::path(out) / file,
                                   korvane::readRideFile(s.bestRide.string()));
        }
    } catch (const std::exception& e) {
        // An exception ends the whole run: the levels after it are not ridden, while the ride
        // files already written stay.
        std::fprintf(stderr, "korvane_ride_finder: %s\n", e.what());
        return 2;
    }
    // The exit code is 0 when no level ridden was left without a finish, 1 when some were, and 2
    // for an error.
    return missing == 0 ? 0 : 1;
}
