// Pose files: written and read back the same, blended between samples, and refused with the
// file, the line and what was expected when damaged.
#include "app/ride/pose_track.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "support/temp_folder.h"

namespace kv::test {
namespace {

// Two parts over three samples; the second part turns a quarter about z.
korvane::PoseTrack twoParts() {
    // Poses lie in one flat list, sample after sample, with the parts of a sample in the order of
    // track.parts. Counted from 0, sample 2 of part 1 is poses[2 * 2 + 1].
    korvane::PoseTrack track;
    // The leading zero digit shows whether the text keeps all 16 digits of the hash.
    track.rideEndStateHash = 0x0123456789abcdefull;
    // The second name holds a space, so a reader has to take the rest of the line as the name, not
    // the next word.
    track.parts = {"Body", "Rider/Left Hand"};
    const Quat quarter = glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));
    // Gives the times 0.25, 0.5 and 0.75, a body x of 0, 0.1 and 0.2, and hand turns of 0, 45 and
    // 90 degrees. The blends and text replacements in the tests below depend on these numbers.
    for (int s = 0; s < 3; ++s) {
        track.seconds.push_back(0.25 * (s + 1));
        track.poses.push_back({{0.1f * float(s), 0.87f, 0}, identityQuat()});
        track.poses.push_back(
            {{-0.3f, 1.23f + float(s), 0.01f}, glm::slerp(identityQuat(), quarter, s / 2.0f)});
    }
    return track;
}

TEST(PoseTrackTest, AWrittenTrackReadsBackTheSameBitForBit) {
    temp::TempFolder folder;
    const auto file = folder.path() / "level01.poses";
    writePoseTrackFile(file, twoParts());
    // The floats have been through decimal text, so the writer has to print enough digits for each
    // to come back exactly.
    EXPECT_EQ(korvane::readPoseTrackFile(file), twoParts());
    const std::string text = temp::readBytes(file);
    EXPECT_TRUE(
        text.starts_with("korvane-poses 1\nride 0123456789abcdef\nparts 2\npart Body\n"
                         "part Rider/Left Hand\nsamples 3\nsample 0.25 0 0.87 0 0 0 0 1 "))
        << text;
}

TEST(PoseTrackTest, PosesBetweenSamplesAreBlendedAndHeldBeforeTheStartAndAfterTheEnd) {
    const korvane::PoseTrack track = twoParts();
    std::vector<korvane::PartPose> poses;
    struct Case {
        double seconds;
        float bodyX;
        float handTurnDegrees;
    };
    // 0.375 lies halfway between the samples at 0.25 and 0.5, so the body is halfway from 0 to 0.1
    // and the hand halfway from 0 to 45 degrees. The times 0 and 5 lie outside the track and give
    // its first and last sample.
    for (const Case& c : {Case{0, 0, 0}, Case{0.25, 0, 0}, Case{0.375, 0.05f, 22.5f},
                          Case{0.75, 0.2f, 90}, Case{5, 0.2f, 90}}) {
        SCOPED_TRACE(c.seconds);
        track.posesAt(c.seconds, poses);
        // The same vector is passed for each case, so posesAt has to leave one pose per part in it
        // rather than append. The check is fatal because the next lines index the vector.
        ASSERT_EQ(poses.size(), 2u);
        EXPECT_NEAR(poses[0].position.x, c.bodyX, 1e-5);
        EXPECT_NEAR(glm::degrees(glm::angle(poses[1].rotation)), c.handTurnDegrees, 1e-2);
    }
}

TEST(PoseTrackTest, ADamagedFileIsRefusedNamingTheLineAndWhatWasExpected) {
    const std::string good = poseTrackText(twoParts());
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::vector<Case> cases = {
        {"empty", "", "x.poses: the file ends before the line \"korvane-poses 1\" (truncated)"},
        {"another format", replaced("korvane-poses 1", "korvane-ride 1"),
         "x.poses:1: expected the line \"korvane-poses 1\""},
        {"a later version", replaced("korvane-poses 1", "korvane-poses 2"),
         "x.poses:1: format version \"2\", expected 1"},
        {"a short hash", replaced("0123456789abcdef", "0123"),
         "x.poses:2: ride: got \"0123\", expected the end state of its ride (16 hexadecimal "
         "digits)"},
        {"no parts", replaced("parts 2", "parts 0"),
         "x.poses:3: parts: got \"0\", expected a count from 1 to 64"},
        {"a part twice", replaced("part Rider/Left Hand", "part Body"),
         "x.poses:5: part: \"Body\" is named twice"},
        {"a part missing", replaced("part Rider/Left Hand\n", ""),
         "x.poses:5: expected part 2 of 2 (\"part ...\"), got \"samples 3\""},
        {"a sample short of a number", replaced("0.01 0 0 0 1\n", "0.01 0 0 0\n"),
         "x.poses:7: sample: 14 numbers, expected 15 (the time, then a position and a rotation "
         "for each of the 2 parts)"},
        {"a position that is no number", replaced("sample 0.25 0 ", "sample 0.25 nan "),
         "x.poses:7: sample: the position of the part \"Body\" is \"nan\", expected a number "
         "from -1000000 to 1000000"},
        {"a rotation that is not a unit quaternion", replaced(" 0 0 0 1 -0.3", " 0 0 0 0.5 -0.3"),
         "x.poses:7: sample: the rotation of the part \"Body\" is no unit quaternion"},
        {"time going back", replaced("sample 0.5 ", "sample 0.05 "),
         "x.poses:8: sample: the time is \"0.05\", expected seconds from 0 to 1000000, never "
         "less than the sample before"},
        {"truncated", good.substr(0, good.rfind(' ')) + "\n",
         "x.poses:9: sample: 14 numbers, expected 15"},
        {"a sample too many", good + good.substr(good.rfind("sample ")),
         "x.poses:10: expected nothing after the last sample"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            korvane::parsePoseTrack(c.text, "x.poses");
            ADD_FAILURE() << "read";
        } catch (const korvane::PoseTrackError& e) {
            // Looks for the message inside the whole text, since some cases give only its
            // beginning.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(PoseTrackTest, AFileThatCannotBeReadIsNamed) {
    temp::TempFolder folder;
    const auto file = folder.path() / "level02.poses";
    try {
        korvane::readPoseTrackFile(file);
        ADD_FAILURE() << "read";
    } catch (const korvane::PoseTrackError& e) {
        EXPECT_EQ(std::string(e.what()), file.string() + ": cannot read the pose file");
    }
}

TEST(PoseTrackTest, AFileLargerThanTheGameWouldWriteIsRefusedByItsSizeBeforeItIsRead) {
    temp::TempFolder folder;
    const auto file = folder.path() / "level01.poses";
    // Two gigabytes that take no room on the disk: reading them would take seconds and the memory.
    { std::ofstream made(file); }
    // The size is 2^31 bytes, one more than a 32-bit int holds, so the product starts from
    // uintmax_t. The block above has to create and close the file first, as resize_file does not
    // make one.
    std::filesystem::resize_file(file, std::uintmax_t(2) * 1024 * 1024 * 1024);
    try {
        korvane::readPoseTrackFile(file);
        ADD_FAILURE() << "read";
    } catch (const korvane::PoseTrackError& e) {
        EXPECT_EQ(std::string(e.what()),
                  file.string() +
                      ": larger than 134217728 bytes (the limit for a pose file): it "
                      "holds 2147483648 bytes");
    }
}

TEST(PoseTrackTest, APipeOrALinkInThePlaceOfTheFileIsRefused) {
    temp::TempFolder folder;
    const auto pipe = folder.path() / "level01.poses";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const auto outside = folder.path() / "outside.poses";
    // The target is a good track, so only the link itself can be the reason for the refusal.
    korvane::writePoseTrackFile(outside, twoParts());
    const auto link = folder.path() / "level02.poses";
    std::filesystem::create_symlink(outside, link);
    // An open that waits for the other end would wait for ever: the alarm ends the test instead.
    ::alarm(60);
    for (const auto& [file, refusal] :
         {std::pair{pipe, "is a pipe, not a regular file"},
          std::pair{link, "is a link, which the game does not follow among its own files"}}) {
        try {
            korvane::readPoseTrackFile(file);
            ADD_FAILURE() << "read " << file;
        } catch (const korvane::PoseTrackError& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + ": " + refusal);
        }
    }
    ::alarm(0);
}

TEST(PoseTrackTest, AShortFileClaimingAMillionSamplesIsRefusedAtItsEnd) {
    // The header is well formed and both counts are at their upper limits, yet no sample follows.
    // Room made ahead for what it claims would be for 64 million poses.
    const std::string text = "korvane-poses 1\nride 0123456789abcdef\nparts 64\n" + [] {
        std::string parts;
        // The names have to differ, or the refusal would be for a part named twice.
        for (int p = 0; p < 64; ++p) parts += "part P" + std::to_string(p) + "\n";
        return parts;
    }() + "samples 1000000\n";
    try {
        korvane::parsePoseTrack(text, "x.poses");
        ADD_FAILURE() << "read";
    } catch (const korvane::PoseTrackError& e) {
        EXPECT_NE(std::string(e.what()).find("the file ends before sample 1 of 1000000"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace kv::test
