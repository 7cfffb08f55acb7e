/*
 * Turns a PoseTrack into lines of text and back, and works out where the parts are at a time
 * between two samples. poseTrackText writes the version, the ride's hash, the part names and then
 * one line for each sample; parsePoseTrack takes the same lines in the same order, so a change to
 * one needs the matching change in the other. The parser refuses a track with no parts, no samples
 * or times that go back, and posesAt relies on that when it searches the times. The two file
 * functions put a size-limited read before the parser and an atomic write after the writer.
 */
#include "app/ride/pose_track.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/atomic_file.h"
#include "app/text_lines.h"
#include "platform/core/own_file.h"

namespace korvane {
namespace {

// Doubles as the name of the first line: takeNamed strips it and leaves the version.
constexpr const char* magic = "korvane-poses";
// The game writes about 33 KB a second of ride (the bike's 15 parts, 30 samples a second), and
// the slowest of the levels' kept rides wins in 96 s. No level ends a ride by its clock, so this
// leaves room for an hour of ride, far past any win, with numbers longer than the game's; a larger
// file is refused before it is read.
constexpr std::size_t maxPoseBytes = 128 * 1024 * 1024;
// Courses are a few kilometres long at most.
constexpr float maxPosition = 1'000'000;
// The refusal in parsePoseTrack spells this limit out as text, so the two change together.
constexpr double maxSeconds = 1'000'000;
// Three for the position, then four for the rotation as x y z w. The word count, the offsets into
// a sample line and the reserve are all worked out from it.
constexpr size_t numbersPerPose = 7;

// A track's lines: each names what it holds in its first word.
class PoseReader : public LineReader<PoseTrackError> {
  public:
    using LineReader::LineReader;

    // The next line, which must start with `name`; `what` says what the line was to hold.
    std::string takeNamed(const char* name, const std::string& what) {
        // The end is tested before take(), so a file cut short is reported as truncated and not as
        // a wrong line.
        if (atEnd()) refuseAtEnd("the file ends before " + what + " (truncated)");
        const std::string_view line = take();
        // The space is part of the prefix, so "parts 15" is not taken for a "part" line. What
        // follows it is returned whole, which lets a part's path hold spaces.
        const std::string prefix = std::string(name) + " ";
        if (!line.starts_with(prefix))
            refuse(lineNumber() - 1, "expected " + what + " (\"" + name + " ...\"), got \"" +
                                         std::string(line.substr(0, 40)) + "\"");
        return std::string(line.substr(prefix.size()));
    }

    // Zero is refused as well, so a parsed track has at least one part and one sample. The line is
    // already taken when its value is judged, hence lineNumber() - 1 in the message.
    long count(const char* name, long high) {
        const std::string value = takeNamed(name, std::string("the field \"") + name + "\"");
        long n = 0;
        if (!wholeWordAs(value, n) || n < 1 || n > high)
            refuse(lineNumber() - 1,
                   fmt::format("{}: got \"{}\", expected a count from 1 to {}", name, value, high));
        return n;
    }
};

// Reads the seven words from `first` on; the caller has already checked that the line holds enough
// of them. `line` and `part` serve only the messages.
PartPose poseOf(const std::vector<std::string>& words, size_t first, const PoseReader& r, int line,
                const std::string& part) {
    float v[numbersPerPose];
    for (size_t k = 0; k < numbersPerPose; ++k) {
        const std::string& word = words[first + k];
        // A rotation's component may pass 1 by a thousandth, which leaves room for rounding in a
        // unit quaternion.
        const float limit = k < 3 ? maxPosition : 1.001f;
        // The isfinite test is needed for NaN: every comparison with NaN is false, so the limit
        // alone would let it through.
        if (!wholeWordAs(word, v[k]) || !std::isfinite(v[k]) || std::fabs(v[k]) > limit)
            r.refuse(line, fmt::format("sample: the {} of the part \"{}\" is \"{}\", expected {}",
                                       k < 3 ? "position" : "rotation", part, word,
                                       k < 3 ? "a number from -1000000 to 1000000"
                                             : "a number from -1 to 1"));
    }
    // The constructor takes w first, while the file has it last, so the seventh number leads here.
    const kv::Quat rotation(v[6], v[3], v[4], v[5]);  // stored x y z w
    // Lengths from 0.99 to 1.01 pass, and the rotation is kept as read, not normalized, so writing
    // the track again gives the same numbers.
    if (std::fabs(glm::length(rotation) - 1) > 0.01f)
        r.refuse(line, fmt::format("sample: the rotation of the part \"{}\" is no unit "
                                   "quaternion (length {})",
                                   part, glm::length(rotation)));
    return {{v[0], v[1], v[2]}, rotation};
}

}  // namespace

// Finds the first sample later than `time` by binary search, which needs `seconds` in order.
// Callers can hand in the same `out` again and again: it is resized to the parts and each entry is
// overwritten.
void PoseTrack::posesAt(double time, std::vector<PartPose>& out) const {
    out.resize(parts.size());
    const auto after = std::upper_bound(seconds.begin(), seconds.end(), time);
    const size_t next = size_t(after - seconds.begin());
    // No sample is later, or all are: one sample is copied as it stands, with nothing to blend. A
    // time equal to the last sample's lands here too.
    if (next == 0 || next == seconds.size()) {
        const size_t only = next == 0 ? 0 : seconds.size() - 1;
        for (size_t p = 0; p < parts.size(); ++p) out[p] = pose(only, p);
        return;
    }
    // seconds[before] <= time < seconds[next] holds here. With samples at 0, 0.5 and 1 s, a time
    // of 0.625 gives next = 2, before = 1 and t = 0.125 / 0.5 = 0.25.
    const size_t before = next - 1;
    const double span = seconds[next] - seconds[before];
    const float t = span > 0 ? float((time - seconds[before]) / span) : 1.0f;
    for (size_t p = 0; p < parts.size(); ++p) {
        const PartPose& a = pose(before, p);
        const PartPose& b = pose(next, p);
        // Positions go in a straight line; slerp turns the rotation evenly along the shorter arc
        // and keeps it a unit quaternion.
        out[p] = {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t)};
    }
}

// The hash is padded to 16 digits because the parser accepts no other length. A plain {} makes fmt
// write the shortest digits that still identify the same float or double, so no precision is lost
// in the text.
std::string poseTrackText(const PoseTrack& track) {
    std::string text = fmt::format("{} {}\nride {:016x}\nparts {}\n", magic, poseTrackFormatVersion,
                                   track.rideEndStateHash, track.parts.size());
    for (const std::string& part : track.parts) text += "part " + part + "\n";
    text += fmt::format("samples {}\n", track.sampleCount());
    for (size_t s = 0; s < track.sampleCount(); ++s) {
        text += fmt::format("sample {}", track.seconds[s]);
        for (size_t p = 0; p < track.parts.size(); ++p) {
            const PartPose& pose = track.pose(s, p);
            // The order x y z, then x y z w, is the one poseOf indexes by.
            text += fmt::format(" {} {} {} {} {} {} {}", pose.position.x, pose.position.y,
                                pose.position.z, pose.rotation.x, pose.rotation.y, pose.rotation.z,
                                pose.rotation.w);
        }
        text += "\n";
    }
    return text;
}

PoseTrack parsePoseTrack(const std::string& text, const std::string& fileName) {
    PoseReader r(text, fileName);
    PoseTrack track;
    const std::string version = r.takeNamed(magic, fmt::format("the line \"{} 1\"", magic));
    // Compared as text, so "01" or "1 " is refused as well.
    if (version != std::to_string(poseTrackFormatVersion))
        r.refuse(
            1, fmt::format("format version \"{}\", expected {}", version, poseTrackFormatVersion));
    const std::string hash = r.takeNamed("ride", "the field \"ride\"");
    const auto [end, error] =
        std::from_chars(hash.data(), hash.data() + hash.size(), track.rideEndStateHash, 16);
    // All three tests count: from_chars would accept fewer digits, and it stops without an error
    // at the first character that is no hexadecimal digit, which only `end` shows.
    if (hash.size() != 16 || error != std::errc() || end != hash.data() + hash.size())
        r.refuse(2, "ride: got \"" + hash +
                        "\", expected the end state of its ride (16 hexadecimal digits)");
    const long parts = r.count("parts", poseTrackMaxParts);
    for (long p = 0; p < parts; ++p) {
        const std::string name = r.takeNamed("part", fmt::format("part {} of {}", p + 1, parts));
        if (name.empty() || name.front() == '/' || name.back() == '/')
            r.refuse(r.lineNumber() - 1,
                     "part: got \"" + name + "\", expected a path under the bike (\"Rider/Hips\")");
        if (std::find(track.parts.begin(), track.parts.end(), name) != track.parts.end())
            r.refuse(r.lineNumber() - 1, "part: \"" + name + "\" is named twice");
        track.parts.push_back(name);
    }
    const long samples = r.count("samples", poseTrackMaxSamples);
    // No more than the text can hold: a short file may claim a million samples. The shortest
    // sample line is "sample 0" and " 0" for each number, and its line break.
    const size_t fitting = text.size() / (9 + 2 * numbersPerPose * size_t(parts));
    // With 15 parts the shortest line is 9 + 2 * 7 * 15 = 219 bytes, so a text of 21,900 bytes
    // reserves 100 samples at most, whatever count it claims.
    track.seconds.reserve(std::min(size_t(samples), fitting));
    track.poses.reserve(std::min(size_t(samples), fitting) * size_t(parts));
    for (long s = 0; s < samples; ++s) {
        const std::string what = fmt::format("sample {} of {}", s + 1, samples);
        const auto words = wordsOf(r.takeNamed("sample", what));
        const int line = r.lineNumber() - 1;
        // For 15 parts that is 1 + 7 * 15 = 106 words. poseOf indexes the words without a check of
        // its own, so this must come first.
        if (words.size() != 1 + numbersPerPose * size_t(parts))
            r.refuse(line, fmt::format("sample: {} numbers, expected {} (the time, then a position "
                                       "and a rotation for each of the {} parts)",
                                       words.size(), 1 + numbersPerPose * size_t(parts), parts));
        double seconds = 0;
        // Equal times are allowed, and the first sample has none before it to compare with. The
        // order kept here is what posesAt searches by.
        if (!wholeWordAs(words[0], seconds) || !std::isfinite(seconds) || seconds < 0 ||
            seconds > maxSeconds || (!track.seconds.empty() && seconds < track.seconds.back()))
            r.refuse(line, "sample: the time is \"" + words[0] +
                               "\", expected seconds from 0 to 1000000, never less than the "
                               "sample before");
        track.seconds.push_back(seconds);
        // Part p starts at word 1 + 7p, so the third part takes words 15 to 21. Pushing the parts
        // in order gives the layout PoseTrack::pose() indexes.
        for (size_t p = 0; p < size_t(parts); ++p)
            track.poses.push_back(poseOf(words, 1 + p * numbersPerPose, r, line, track.parts[p]));
    }
    if (!r.atEnd()) r.refuse(r.lineNumber(), "expected nothing after the last sample");
    return track;
}

PoseTrack readPoseTrackFile(const std::filesystem::path& file) {
    // The problem is looked at before the bytes are used. Both a failed read and a bad line reach
    // the caller as a PoseTrackError that names the file.
    const kv::InputFile in = kv::readOwnFile(file, maxPoseBytes);
    if (in.problem != kv::InputFile::Problem::none)
        throw PoseTrackError(file.string() + ": " +
                             kv::problemText(in, maxPoseBytes, {"the pose file", "a pose file"}));
    return parsePoseTrack(in.bytes, file.string());
}

void writePoseTrackFile(const std::filesystem::path& file, const PoseTrack& track) {
    writeFileAtomically(file, poseTrackText(track), "the poses");
}

}  // namespace korvane
