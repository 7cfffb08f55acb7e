// Ride files: what is written reads back the same, bit for bit; a file that is not a
// ride of this build is refused whole, with the file, line, field and what was expected.
#include "app/ride/ride_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace kv::test {
namespace {

using Kind = InputEvent::Kind;

// Uses each of the nine event kinds of the format once or more. Level 30, hero 3, bike 2 and touch
// id 1000000 are the largest values the reader accepts, and the hash has its top bit set, so it
// has to be handled as unsigned.
korvane::Ride everyKindOfInput() {
    korvane::Ride ride;
    ride.level = 30;
    ride.hero = 3;
    ride.bike = 2;
    ride.timeScale = 0.0005f;
    ride.endStateHash = 0xfedcba9876543210ull;
    // The held events stand in the first frame because the reader refuses them in a later one:
    // they say what was already held when the ride began.
    ride.frames.push_back(
        {1.0f / 60,
         {InputEvent::ofTouch(Kind::touchHeld, 4, {1169, 609.25f}),
          InputEvent::ofKey(Kind::keyHeld, "left"), InputEvent::ofTilt({0.1f, -0.07f, 1e-7f})}});
    // These two frames have no events and the same length as the first, so the writer folds all
    // three into one line, "frame 0.016666668 3", followed by the events of the first.
    ride.frames.push_back({1.0f / 60, {}});
    ride.frames.push_back({1.0f / 60, {}});
    // Another length, so this frame needs a line of its own. It also holds a touch outside the
    // window and a key name with a space in it.
    ride.frames.push_back({0.1f,
                           {InputEvent::ofTouch(Kind::touchDown, 0, {0.1f, 719.999f}),
                            InputEvent::ofTouch(Kind::touchMove, 0, {-3.5f, 1e-3f}),
                            InputEvent::ofKey(Kind::keyDown, "Left Shift")}});
    // A length of 0 is the lowest the format allows.
    ride.frames.push_back({0, {InputEvent::ofTouch(Kind::touchUp, 0, {640, 360})}});
    // A cancelled touch is built without a position, unlike the other touch events here.
    ride.frames.push_back({1.0f / 3,
                           {InputEvent::ofTouch(Kind::touchCancel, 1000000),
                            InputEvent::ofKey(Kind::keyUp, "Escape")}});
    // A quiet frame at the very end whose length differs from the one before, so it cannot be
    // folded and must not be lost.
    ride.frames.push_back({0.0123456789f, {}});
    return ride;
}

TEST(RideFile, WhatIsWrittenReadsBackBitForBit) {
    const korvane::Ride ride = everyKindOfInput();
    const std::string text = rideText(ride);
    EXPECT_EQ(korvane::parseRide(text, "ride.txt"), ride) << text;
    EXPECT_NE(text.find("frame 0.016666668 3\ntouch-held 4 1169 609.25\n"), std::string::npos)
        << "the two quiet frames after the first share its line:\n"
        << text;
}

// Frames an advert held are marked, which only version 2 can say; a ride without one is
// written as version 1, as every ride before held frames were kept.
TEST(RideFile, HeldFramesAreMarkedInAVersionTwoFileAndReadBack) {
    // Starts from a ride without held frames to check that its text still says version 1, then
    // marks some and expects version 2.
    korvane::Ride ride = everyKindOfInput();
    EXPECT_EQ(rideText(ride).rfind("korvane-ride 1\n", 0), 0u) << rideText(ride);
    // Indexes 1 and 2 are the quiet frames that shared the first frame's line. Once marked they
    // can no longer do so: the first is written without a count, and these two become "frame
    // 0.016666668 2 held".
    ride.frames[1].held = ride.frames[2].held = true;
    // A held frame with an event of its own. The mark ends the frame line, and the event follows
    // on the next line as usual.
    ride.frames.push_back({1.0f / 60, {InputEvent::ofKey(Kind::keyUp, "Up")}, true});
    const std::string text = rideText(ride);
    EXPECT_EQ(text.rfind("korvane-ride 2\n", 0), 0u) << text;
    EXPECT_NE(
        text.find("key-held left\ntilt 0.1 -0.07 1e-07\nframe 0.016666668 2 held\nframe 0.1\n"),
        std::string::npos)
        << "the held frames share their line, apart from the one before:\n"
        << text;
    EXPECT_NE(text.find("frame 0.016666668 held\nkey-up Up\nend "), std::string::npos) << text;
    EXPECT_EQ(korvane::parseRide(text, "ride.txt"), ride) << text;
}

TEST(RideFile, IsReplacedWholeOnDiskWithNothingLeftBeside) {
    temp::TempFolder folder;
    const auto file = folder.path() / "last.ride";
    korvane::Ride first = everyKindOfInput();
    writeRideFile(file, first);
    korvane::Ride second = first;
    // The second ride is much shorter than the first, so anything left of the old text would
    // follow its end line and be refused by the reader.
    second.frames.resize(1);
    second.endStateHash = 1;
    writeRideFile(file, second);
    EXPECT_EQ(korvane::readRideFile(file.string()), second);
    // Counts the entries of the folder, so a temporary file under any name would be noticed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left";
}

TEST(RideFile, AFileThatCannotBeReadIsNamed) {
    try {
        korvane::readRideFile("/nonexistent/ride.txt");
        FAIL() << "expected a refusal";
    } catch (const korvane::RideFileError& e) {
        EXPECT_STREQ(e.what(), "/nonexistent/ride.txt: cannot read the ride file");
    }
}

// The first two lines of a ride of this build.
const std::string top = "korvane-ride 1\nphysics " + std::to_string(kv::physicsVersion) + "\n";
const std::string header = top + "level 1\nhero 0\nbike 0\ntime-scale 1\n";

// One damaged text and its refusal. A message about a certain line starts with the line number, as
// in "3: level: ...", while one about the file as a whole starts with a space.
struct BadRide {
    const char* what;
    std::string text;
    std::string message;  // the refusal after "bad.ride:"
};

TEST(RideFile, AKeptRideLargerThanARideCouldBeIsRefusedByItsSizeBeforeItIsRead) {
    temp::TempFolder folder;
    const auto file = folder.path() / "level01.ride";
    { std::ofstream made(file); }
    // The file only has to report its size. Its 2^31 bytes are 32 times the limit of 67108864, and
    // the product starts from uintmax_t because it does not fit a 32-bit int.
    std::filesystem::resize_file(file, std::uintmax_t(2) * 1024 * 1024 * 1024);
    try {
        korvane::readOwnRideFile(file);
        FAIL() << "expected a refusal";
    } catch (const korvane::RideFileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  file.string() +
                      ": larger than 67108864 bytes (the limit for a ride): it holds "
                      "2147483648 bytes");
    }
}

TEST(RideFile, AKeptRideIsNotReadThroughALink) {
    temp::TempFolder folder;
    korvane::Ride ride;
    // A ride needs at least one frame, as the reader refuses a count of 0.
    ride.frames = {korvane::RideFrame{0.25f, {}}};
    korvane::writeRideFile(folder.path() / "outside.ride", ride);
    const auto link = folder.path() / "level01.ride";
    std::filesystem::create_symlink(folder.path() / "outside.ride", link);
    // The same link is read here and refused below, which shows that the refusal belongs to
    // readOwnRideFile and not to the ride or its format.
    EXPECT_EQ(korvane::readRideFile(link.string()), ride) << "a ride the player names may be one";
    try {
        korvane::readOwnRideFile(link);
        FAIL() << "expected a refusal";
    } catch (const korvane::RideFileError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            link.string() + ": is a link, which the game does not follow among its own files");
    }
}

TEST(RideFile, BadFilesAreRefusedNamingFileLineFieldAndWhatWasExpected) {
    const std::string h = header;
    const std::string frames2 = "frames 2\nframe 0.02\nframe 0.02\n";
    const BadRide table[] = {
        {"empty", "", " the file is empty, expected \"korvane-ride 1\""},
        {"wrong magic", "korvane-script 1\n",
         "1: not a ride file: expected \"korvane-ride 1\" or \"korvane-ride 2\" on the first "
         "line"},
        {"newer format", "korvane-ride 3\n", "1: format version: got \"3\", expected 1 to 2"},
        {"format not a number", "korvane-ride two\n",
         "1: format version: got \"two\", expected 1 to 2"},
        {"held in version 1", h + "frames 1\nframe 0.02 held\n",
         "8: frame 1: got \"held\", a mark of version 2, in a version 1 file"},
        {"other physics", "korvane-ride 1\nphysics 7\nlevel 1\n",
         "2: physics: got version 7, expected " + std::to_string(kv::physicsVersion) +
             " (this build's physics); the ride was recorded by another build and would not "
             "replay as it was ridden"},
        {"missing field", top + "hero 0\n", "3: expected the field \"level\", got \"hero\""},
        {"level 0", top + "level 0\n", "3: level: got \"0\", expected a level number from 1 to 30"},
        {"level 31", top + "level 31\n",
         "3: level: got \"31\", expected a level number from 1 to 30"},
        {"level not a number", top + "level one\n",
         "3: level: got \"one\", expected a level number from 1 to 30"},
        {"rider 4", top + "level 1\nhero 4\n", "4: hero: got \"4\", expected a rider from 0 to 3"},
        {"bike -1", top + "level 1\nhero 0\nbike -1\n",
         "5: bike: got \"-1\", expected a bike from 0 to 2"},
        {"no time scale", top + "level 1\nhero 0\nbike 0\nframes 1\n",
         "6: expected the field \"time-scale\", got \"frames\""},
        {"time scale below zero", top + "level 1\nhero 0\nbike 0\ntime-scale -1\n",
         "6: time-scale: got \"-1\", expected a time scale from 0 to 100"},
        {"no frames", h + "frames 0\nend 0000000000000000\n",
         "7: frames: got \"0\", expected a frame count from 1 to 1000000"},
        {"truncated header", top, " the file ends before the field \"level\" (truncated)"},
        {"truncated frames", h + "frames 3\nframe 0.02\nframe 0.02\n",
         " truncated: the file ends after frame 2 of 3"},
        {"truncated end", h + frames2, " truncated: expected \"end HASH\" after frame 2"},
        {"fewer frames", h + "frames 3\nframe 0.02 2\nend 0000000000000000\n",
         "9: frames: the header says 3, the file holds 2"},
        {"more frames", h + frames2 + "frame 0.02\nend 0000000000000000\n",
         "10: frames: the header says 2, the file holds more; expected \"end HASH\""},
        {"count past the header", h + "frames 2\nframe 0.02 3\n",
         "8: frame 1: count: got \"3\", expected a whole number from 1 to 2 (the frames the "
         "header has left)"},
        {"seconds not a number", h + "frames 1\nframe 0.02s\n",
         "8: frame 1: seconds: got \"0.02s\", expected a duration from 0 to 1"},
        {"seconds not finite", h + "frames 1\nframe nan\n",
         "8: frame 1: seconds: got \"nan\", expected a duration from 0 to 1"},
        {"seconds below zero", h + "frames 1\nframe -0.02\n",
         "8: frame 1: seconds: got \"-0.02\", expected a duration from 0 to 1"},
        {"seconds too long", h + "frames 1\nframe 2\n",
         "8: frame 1: seconds: got \"2\", expected a duration from 0 to 1"},
        {"unknown event", h + frames2 + "jump 3\n",
         "10: frame 2: got \"jump\", expected an event (touch-down, touch-move, touch-up, "
         "touch-cancel, key-down, key-up, tilt, touch-held, key-held), \"frame\" or \"end\""},
        {"unknown key", h + "frames 1\nframe 0.02\nkey-down Lft\n",
         "9: frame 1: key-down: got \"Lft\", expected a key name (Left, A, Space, Escape, F5)"},
        {"touch id below zero", h + "frames 1\nframe 0.02\ntouch-down -1 10 10\n",
         "9: frame 1: touch-down ID: got \"-1\", expected a touch id (a whole number from 0 to "
         "1000000)"},
        {"touch without position", h + "frames 1\nframe 0.02\ntouch-up 1 10\n",
         "9: frame 1: touch-up: expected \"touch-up ID X Y\""},
        {"position not finite", h + "frames 1\nframe 0.02\ntouch-move 1 inf 10\n",
         "9: frame 1: touch-move X: got \"inf\", expected reference pixels (a number from "
         "-100000 to 100000)"},
        {"tilt out of range", h + "frames 1\nframe 0.02\ntilt 0 0 1e9\n",
         "9: frame 1: tilt Z: got \"1e9\", expected a number from -1000 to 1000"},
        {"held after the start", h + frames2 + "key-held Up\n",
         "10: frame 2: key-held: expected only in frame 1 (what was held when the ride began)"},
        {"bad hash", h + frames2 + "end 12345\n",
         "10: end: got \"12345\", expected the end state hash (16 hexadecimal digits)"},
        {"after the end", h + frames2 + "end 0000000000000000\nframe 0.02\n",
         "11: expected nothing after \"end HASH\""},
        {"empty line in the frames", h + "frames 1\nframe 0.02\n\nend 0000000000000000\n",
         "9: an empty line inside the frames"},
    };
    for (const BadRide& bad : table) {
        SCOPED_TRACE(bad.what);
        try {
            korvane::parseRide(bad.text, "bad.ride");
            // Not fatal, so the remaining cases still run and one pass shows all that fail.
            ADD_FAILURE() << "read without complaint:\n" << bad.text;
        } catch (const korvane::RideFileError& e) {
            // Compares the whole message, so a change to the wording of a refusal has to be made
            // here too.
            EXPECT_EQ(std::string(e.what()), std::string("bad.ride:") + bad.message);
        }
    }
}

TEST(RideFile, TouchPositionsKeepTheirPlaceInWindowsOfOtherSizes) {
    // At 1280 x 720 a window point and its reference pixels are the same.
    const Vec2 window{1280, 720};
    EXPECT_EQ(korvane::toReferencePixels({1169, 609}, window), Vec2(1169, 609))
        << "exact at 1280 x 720";
    // One and a half times 1280 x 720 in both directions: 1169 * 1.5 = 1753.5 and 609 * 1.5 =
    // 913.5. Floats hold these values exactly, so the way there and back can be compared without a
    // tolerance.
    const Vec2 large{1920, 1080};
    const Vec2 reference = korvane::toReferencePixels({1753.5f, 913.5f}, large);
    EXPECT_EQ(reference, Vec2(1169, 609));
    EXPECT_EQ(korvane::toWindowPoint(reference, large), Vec2(1753.5f, 913.5f));
}

}  // namespace
}  // namespace kv::test
