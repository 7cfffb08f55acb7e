/*
 * Writes a Ride as lines of text and reads it back, checking each value against its range.
 * rideText emits a header of fields, the frames with their events, and the end hash; parseRide
 * takes them in that same order. Frames that repeat are folded into one line with a count by
 * rideText and unfolded by readFrames, so the two must agree on what may be folded. Reading goes
 * from parseRide to readFrames for each frame line and on to readEvent for each event under it,
 * all drawing on one reader whose position is the shared state. The refusals are written so that
 * nothing after them runs.
 */
#include "app/ride/ride_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "app/atomic_file.h"
#include "app/text_lines.h"
#include "platform/core/own_file.h"
#include "platform/input/input.h"

namespace korvane {
namespace {

constexpr const char* magic = "korvane-ride";
// Far above any real ride (an hour at 60 frames a second with input every frame is ~10 MB).
constexpr std::size_t maxRideBytes = 64 * 1024 * 1024;
// Touch positions are reference pixels: a pointer is on or near the 1280 x 720 canvas.
constexpr float maxPosition = 100000;
// Bounds the size of each axis, so it holds for both signs; readEvent's message spells it out as
// text.
constexpr float maxTilt = 1000;

using Kind = kv::InputEvent::Kind;

// Pairs a kind with its word in the file.
struct EventName {
    Kind kind;
    const char* name;
};
// Used in both directions: nameOf searches it by kind to write, readEvent by word to read. A kind
// left out of it would be written as "?", which readEvent refuses. readEvent's message lists the
// words again by hand.
constexpr EventName eventNames[] = {
    {Kind::touchDown, "touch-down"},
    {Kind::touchMove, "touch-move"},
    {Kind::touchUp, "touch-up"},
    {Kind::touchCancel, "touch-cancel"},
    {Kind::keyDown, "key-down"},
    {Kind::keyUp, "key-up"},
    {Kind::tilt, "tilt"},
    {Kind::touchHeld, "touch-held"},
    {Kind::keyHeld, "key-held"},
};

const char* nameOf(Kind kind) {
    for (const EventName& e : eventNames)
        if (e.kind == kind) return e.name;
    return "?";
}

// Tells readEvent how many words a touch event has. touchCancel is left out because it carries
// just its touch id; eventLine makes the same split with a test of its own, so a new kind needs a
// look at both.
bool hasPosition(Kind kind) {
    return kind == Kind::touchDown || kind == Kind::touchMove || kind == Kind::touchUp ||
           kind == Kind::touchHeld;
}

bool isKey(Kind kind) {
    return kind == Kind::keyDown || kind == Kind::keyUp || kind == Kind::keyHeld;
}

// Gives "key-down A", "tilt 0 1 0", "touch-cancel 2" or "touch-down 0 640 360". Whatever the
// earlier tests don't catch is written as a touch with a position, and readEvent expects these
// same shapes.
std::string eventLine(const kv::InputEvent& e) {
    const std::string name = nameOf(e.kind);
    if (isKey(e.kind)) return name + " " + e.key;
    if (e.kind == Kind::tilt) return fmt::format("{} {} {} {}", name, e.tilt.x, e.tilt.y, e.tilt.z);
    if (e.kind == Kind::touchCancel) return fmt::format("{} {}", name, e.touch);
    return fmt::format("{} {} {} {}", name, e.touch, e.position.x, e.position.y);
}

// A ride's lines, with its fields of one name and one value.
class RideReader : public LineReader<RideFileError> {
  public:
    using LineReader::LineReader;

    // "NAME VALUE" with VALUE a whole number from `low` to `high`.
    long field(const char* name, long low, long high, const std::string& expected) {
        return fieldValue<long>(name, expected, [&](long v) { return v >= low && v <= high; });
    }

    // "NAME VALUE" with VALUE a number from 0 to `high`.
    float number(const char* name, float high, const std::string& expected) {
        // NaN needs no test of its own here: v >= 0 is false for it, so it is refused.
        return fieldValue<float>(name, expected, [&](float v) { return v >= 0 && v <= high; });
    }

  private:
    // The next line as "NAME VALUE", its value read as T and accepted by `fits`.
    template <class T, class Fits>
    T fieldValue(const char* name, const std::string& expected, Fits fits) {
        if (atEnd())
            refuseAtEnd(std::string("the file ends before the field \"") + name + "\" (truncated)");
        // Noted before take() moves on, so the message points at the field's own line.
        const int at = lineNumber();
        const auto words = wordsOf(take());
        if (words.empty() || words[0] != name)
            refuse(at, std::string("expected the field \"") + name + "\", got \"" +
                           (words.empty() ? "" : words[0]) + "\"");
        T value{};
        // Exactly two words, so "level 3 4" is refused even though 3 would fit.
        if (words.size() != 2 || !wholeWordAs(words[1], value) || !fits(value))
            refuse(at, std::string(name) + ": got \"" + (words.size() > 1 ? words[1] : "") +
                           "\", expected " + expected);
        return value;
    }
};

float readNumber(const RideReader& r, int line, const std::string& where, const std::string& word,
                 float limit, const std::string& expected) {
    float value = 0;
    // isfinite catches NaN, which would pass the limit because a comparison with it is false.
    if (!wholeWordAs(word, value) || !std::isfinite(value) || std::fabs(value) > limit)
        r.refuse(line, where + ": got \"" + word + "\", expected " + expected);
    return value;
}

// `text` must hold at least one word, since words[0] is read at once; readFrames refuses an empty
// line before it calls this. `frame` is the number of the first frame of the line the event
// belongs to.
kv::InputEvent readEvent(const RideReader& r, int line, std::string_view text, long frame) {
    const auto words = wordsOf(text);
    const std::string where = "frame " + std::to_string(frame) + ": " + words[0];
    kv::InputEvent e;
    const EventName* known = nullptr;
    for (const EventName& n : eventNames)
        if (words[0] == n.name) known = &n;
    if (!known)
        r.refuse(line, "frame " + std::to_string(frame) + ": got \"" + words[0] +
                           "\", expected an event (touch-down, touch-move, touch-up, "
                           "touch-cancel, key-down, key-up, tilt, touch-held, key-held), "
                           "\"frame\" or \"end\"");
    // `known` is not null here only because the refusal above does not return.
    e.kind = known->kind;
    // A line that stands for several frames from frame 1 on passes too, as its events belong to
    // its first frame.
    if ((e.kind == Kind::touchHeld || e.kind == Kind::keyHeld) && frame != 1)
        r.refuse(line, where + ": expected only in frame 1 (what was held when the ride began)");
    if (isKey(e.kind)) {
        // Taken from the raw text and not from words[1], so a name with a space in it stays whole.
        // With no space at all, find gives npos, npos + 1 wraps to 0 and the key becomes the whole
        // line; the word count below then refuses it.
        e.key = std::string(text.substr(text.find(' ') + 1));
        if (words.size() < 2 || !kv::isKnownKeyName(e.key))
            r.refuse(line, where + ": got \"" + (words.size() < 2 ? "" : e.key) +
                               "\", expected a key name (Left, A, Space, Escape, F5)");
        return e;
    }
    if (e.kind == Kind::tilt) {
        if (words.size() != 4) r.refuse(line, where + ": expected \"tilt X Y Z\"");
        const std::string expected = "a number from -1000 to 1000";
        e.tilt = {readNumber(r, line, where + " X", words[1], maxTilt, expected),
                  readNumber(r, line, where + " Y", words[2], maxTilt, expected),
                  readNumber(r, line, where + " Z", words[3], maxTilt, expected)};
        return e;
    }
    // The event's name and id, and for a touch with a position its X and Y.
    const size_t wanted = hasPosition(e.kind) ? 4 : 2;
    if (words.size() != wanted)
        r.refuse(line, where + ": expected \"" + words[0] +
                           (hasPosition(e.kind) ? " ID X Y\"" : " ID\""));
    // Read as a long and held to a million before it is narrowed, so the conversion to int below
    // cannot overflow.
    long id = 0;
    if (!wholeWordAs(words[1], id) || id < 0 || id > 1'000'000)
        r.refuse(line, where + " ID: got \"" + words[1] +
                           "\", expected a touch id (a whole number from 0 to 1000000)");
    e.touch = int(id);
    if (hasPosition(e.kind)) {
        const std::string expected = "reference pixels (a number from -100000 to 100000)";
        e.position = {readNumber(r, line, where + " X", words[2], maxPosition, expected),
                      readNumber(r, line, where + " Y", words[3], maxPosition, expected)};
    }
    return e;
}

// "frame SECONDS [COUNT] [held]" and the events after it: COUNT frames (1 when left out) of
// that duration, held by an advert when marked (version 2), the events fed before the first
// of them. Appends them to `frames`.
void readFrames(RideReader& r, int version, long frame, long left, std::vector<RideFrame>& frames) {
    const int at = r.lineNumber();
    auto words = wordsOf(r.take());
    const std::string where = "frame " + std::to_string(frame);
    if (words.empty() || words[0] != "frame")
        r.refuse(at, where + ": got \"" + (words.empty() ? "" : words[0]) +
                         "\", expected \"frame SECONDS [COUNT]" + (version >= 2 ? " [held]" : "") +
                         "\"");
    // The mark counts only from the third word on, so in "frame held" the word stands where the
    // seconds belong and is refused as such. Once the mark is popped, "frame 0.5 4 held" and
    // "frame 0.5 4" go through the same checks.
    const bool held = words.size() > 2 && words.back() == "held";
    if (held && version < 2)
        r.refuse(at, where + ": got \"held\", a mark of version 2, in a version 1 file");
    if (held) words.pop_back();
    float seconds = -1;
    // !(seconds >= 0) refuses NaN as well as negative durations, where seconds < 0 would let NaN
    // pass.
    if (words.size() < 2 || words.size() > 3 || !wholeWordAs(words[1], seconds) ||
        !(seconds >= 0) || seconds > rideMaxFrameSeconds)
        r.refuse(at, where + ": seconds: got \"" + (words.size() > 1 ? words[1] : "") +
                         "\", expected a duration from 0 to 1");
    long count = 1;
    // Bounding the count by `left` keeps the frames from outgrowing the header's number, and with
    // it the insert below from growing without limit.
    if (words.size() == 3 && (!wholeWordAs(words[2], count) || count < 1 || count > left))
        r.refuse(at, where + ": count: got \"" + words[2] +
                         "\", expected a whole number from 1 to " + std::to_string(left) +
                         " (the frames the header has left)");
    RideFrame first;
    first.seconds = seconds;
    first.held = held;
    // Lines are peeked at before they are taken, so the "frame" or "end" that closes the events
    // stays for parseRide. The end of the file also stops the loop, and parseRide reports that as
    // truncated.
    while (!r.atEnd()) {
        const auto next = wordsOf(r.peek());
        if (next.empty()) r.refuse(r.lineNumber(), "an empty line inside the frames");
        if (next[0] == "frame" || next[0] == "end") break;
        const int line = r.lineNumber();
        first.events.push_back(readEvent(r, line, r.take(), frame));
    }
    frames.push_back(std::move(first));
    // The first frame alone gets the events; the rest are copies with the same duration and mark.
    // "frame 0.5 3" adds one frame here above and two more, and a count of 1 inserts nothing.
    frames.insert(frames.end(), size_t(count - 1), RideFrame{seconds, {}, held});
}

// The canvas that positions in a ride file are measured on, whatever the size of the window.
constexpr float referenceWidth = 1280;
constexpr float referenceHeight = 720;

}  // namespace

// In a window of 2560 x 1440 the point (1280, 720) becomes (640, 360). Each axis has its own
// scale, and `area` must not be zero in either since it divides.
kv::Vec2 toReferencePixels(kv::Vec2 windowPoint, kv::Vec2 area) {
    return {windowPoint.x * (referenceWidth / area.x), windowPoint.y * (referenceHeight / area.y)};
}

// The inverse of toReferencePixels for the same `area`, up to float rounding.
kv::Vec2 toWindowPoint(kv::Vec2 referencePoint, kv::Vec2 area) {
    return {referencePoint.x * (area.x / referenceWidth),
            referencePoint.y * (area.y / referenceHeight)};
}

std::string rideText(const Ride& ride) {
    // The whole ride is searched first because the version stands on the first line, ahead of the
    // frames.
    const bool anyHeld = std::any_of(ride.frames.begin(), ride.frames.end(),
                                     [](const RideFrame& f) { return f.held; });
    std::string text =
        fmt::format("{} {}\nphysics {}\nlevel {}\nhero {}\nbike {}\ntime-scale {}\nframes {}\n",
                    magic, anyHeld ? rideFormatVersion : 1, ride.physics, ride.level, ride.hero,
                    ride.bike, ride.timeScale, ride.frames.size());
    // A frame and the frames after it that last as long, are held alike and feed nothing share
    // one line.
    for (size_t i = 0; i < ride.frames.size();) {
        const RideFrame& f = ride.frames[i];
        // Only the frames after the first must be without events, since a line's events are fed
        // before its first frame. Durations must be exactly equal: 0.5 with a touch, 0.5, 0.5,
        // 0.25 becomes "frame 0.5 3", the touch, then "frame 0.25".
        size_t same = 1;
        while (i + same < ride.frames.size() && ride.frames[i + same].events.empty() &&
               ride.frames[i + same].seconds == f.seconds && ride.frames[i + same].held == f.held)
            ++same;
        text += same == 1 ? fmt::format("frame {}", f.seconds)
                          : fmt::format("frame {} {}", f.seconds, same);
        // The mark goes last, after any count, because readFrames looks for it in the last word.
        text += f.held ? " held\n" : "\n";
        for (const kv::InputEvent& e : f.events) text += eventLine(e) + "\n";
        // `same` is at least 1, so the loop moves on each time and the folded frames are skipped.
        i += same;
    }
    // Padded with zeros, as parseRide accepts a hash of exactly 16 digits.
    return text + fmt::format("end {:016x}\n", ride.endStateHash);
}

// The header fields are read in one fixed order, and a field out of its place is refused. The
// range of each is given twice, as the bound and in words for the message.
Ride parseRide(const std::string& text, const std::string& fileName, OtherPhysics otherPhysics) {
    RideReader r(text, fileName);
    if (r.atEnd()) r.refuseAtEnd("the file is empty, expected \"korvane-ride 1\"");
    const auto first = wordsOf(r.take());
    if (first.empty() || first[0] != magic)
        r.refuse(1, std::string("not a ride file: expected \"") + magic + " 1\" or \"" + magic +
                        " " + std::to_string(rideFormatVersion) + "\" on the first line");
    int version = 0;
    if (first.size() != 2 || !wholeWordAs(first[1], version) || version < 1 ||
        version > rideFormatVersion)
        r.refuse(1, "format version: got \"" + (first.size() > 1 ? first[1] : "") +
                        "\", expected 1 to " + std::to_string(rideFormatVersion));
    Ride ride;
    // Kept because the version is judged after the field's line has been taken.
    const int physicsLine = r.lineNumber();
    ride.physics = int(r.field("physics", 0, 1'000'000, "a version number"));
    // OtherPhysics::read skips this test alone; the rest of the ride is checked as strictly as
    // before, and ride.physics keeps the file's version so the caller can tell.
    if (ride.physics != kv::physicsVersion && otherPhysics == OtherPhysics::refused)
        r.refuse(physicsLine, "physics: got version " + std::to_string(ride.physics) +
                                  ", expected " + std::to_string(kv::physicsVersion) +
                                  " (this build's physics); the ride was recorded by another "
                                  "build and would not replay as it was ridden");
    ride.level = int(r.field("level", 1, rideLevels, "a level number from 1 to 30"));
    ride.hero = int(r.field("hero", 0, rideHeroes - 1, "a rider from 0 to 3"));
    ride.bike = int(r.field("bike", 0, rideBikes - 1, "a bike from 0 to 2"));
    ride.timeScale = r.number("time-scale", rideMaxTimeScale, "a time scale from 0 to 100");
    const long count = r.field("frames", 1, rideMaxFrames, "a frame count from 1 to 1000000");
    // The count is at most rideMaxFrames by now, which bounds what a short file can make this
    // reserve.
    ride.frames.reserve(size_t(count));
    // i is the number of the next frame, taken from the frames held so far because one line can
    // add many. With 5 frames in the header, "frame 0.5 3" moves i from 1 to 4 and leaves 5 - 4 +
    // 1 = 2. readFrames adds at least one frame, so the loop ends.
    for (long i = 1; i <= count; i = long(ride.frames.size()) + 1) {
        if (r.atEnd())
            r.refuseAtEnd("truncated: the file ends after frame " + std::to_string(i - 1) + " of " +
                          std::to_string(count));
        const auto next = wordsOf(r.peek());
        // Caught here to report the two counts; readFrames would call it a malformed frame.
        if (!next.empty() && next[0] == "end")
            r.refuse(r.lineNumber(), "frames: the header says " + std::to_string(count) +
                                         ", the file holds " + std::to_string(i - 1));
        readFrames(r, version, i, count - i + 1, ride.frames);
    }
    if (r.atEnd())
        r.refuseAtEnd("truncated: expected \"end HASH\" after frame " + std::to_string(count));
    const int endLine = r.lineNumber();
    const auto last = wordsOf(r.take());
    // readFrames has already taken all the events of the last frame, so another word here is a
    // further "frame" line.
    if (last.empty() || last[0] != "end")
        r.refuse(endLine, "frames: the header says " + std::to_string(count) +
                              ", the file holds more; expected \"end HASH\"");
    // Without a second word of 16 characters there is nothing to convert, and a made-up error
    // result takes its place. The test of `error` below must stay first: it keeps last[1] from
    // being read when it isn't there.
    const auto [ptr, error] =
        last.size() == 2 && last[1].size() == 16
            ? std::from_chars(last[1].data(), last[1].data() + 16, ride.endStateHash, 16)
            : std::from_chars_result{nullptr, std::errc::invalid_argument};
    if (error != std::errc() || ptr != last[1].data() + 16)
        r.refuse(endLine, "end: got \"" + (last.size() > 1 ? last[1] : "") +
                              "\", expected the end state hash (16 hexadecimal digits)");
    if (!r.atEnd()) r.refuse(r.lineNumber(), "expected nothing after \"end HASH\"");
    return ride;
}

namespace {

// The shared end of both ways to open a ride. A failed read becomes a RideFileError, the same type
// parseRide throws, so callers have one error to catch for either.
Ride rideOf(const kv::InputFile& in, const std::string& file,
            OtherPhysics otherPhysics = OtherPhysics::refused) {
    if (in.problem != kv::InputFile::Problem::none)
        throw RideFileError(file + ": " +
                            kv::problemText(in, maxRideBytes, {"the ride file", "a ride"}));
    return parseRide(in.bytes, file, otherPhysics);
}

}  // namespace

// Leaves OtherPhysics at its default, so a ride of another physics version is refused.
Ride readRideFile(const std::string& file) {
    return rideOf(kv::readInputFile(file, maxRideBytes), file);
}

// Differs from readRideFile in how the file is opened and in letting the caller accept another
// physics version.
Ride readOwnRideFile(const std::filesystem::path& file, OtherPhysics otherPhysics) {
    return rideOf(kv::readOwnFile(file, maxRideBytes), file.string(), otherPhysics);
}

// The text is complete in memory before the file is touched. The ride's ranges aren't checked
// here; parseRide does that when it is read.
void writeRideFile(const std::filesystem::path& file, const Ride& ride) {
    writeFileAtomically(file, rideText(ride), "the ride");
}

}  // namespace korvane
