// The game's own files are opened without following a link in their place and without waiting on
// a pipe, and their size is known before a byte is read.
#include "platform/core/own_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/core/log.h"
#include "platform/window/picture.h"
#include "support/temp_folder.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;
using temp::readBytes;
using temp::TempFolder;
using temp::writeBytes;
using ::testing::HasSubstr;

// One mebibyte. It goes to problemText as well as to the read, because the refusal text quotes it.
constexpr std::size_t limit = 1024 * 1024;

TEST(OwnFile, ARegularFileIsReadWhole) {
    TempFolder folder;
    writeBytes(folder.path() / "ghost.toml", "[ghost]\nshown = false\n");
    const InputFile read = readOwnFile(folder.path() / "ghost.toml", limit);
    EXPECT_EQ(read.problem, InputFile::Problem::none);
    EXPECT_EQ(read.bytes, "[ghost]\nshown = false\n");
    EXPECT_EQ(read.size, read.bytes.size());
}

TEST(OwnFile, AMissingFileIsMissing) {
    TempFolder folder;
    EXPECT_EQ(readOwnFile(folder.path() / "ghost.toml", limit).problem,
              InputFile::Problem::missing);
}

TEST(OwnFile, APipeIsRefusedWithoutWaitingForAWriter) {
    TempFolder folder;
    const fs::path pipe = folder.path() / "controls.toml";
    // By default, opening a pipe with nobody at the other end blocks, for reading and for writing
    // alike, which is what the two opens below must not do.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // An open that waits for the other end would wait for ever: the alarm ends the test instead.
    ::alarm(60);
    const InputFile read = readOwnFile(pipe, limit);
    EXPECT_EQ(read.problem, InputFile::Problem::notRegular);
    EXPECT_EQ(problemText(read, limit, {"the controls file", "a controls file"}),
              "is a pipe, not a regular file");
    // Nothing reads it either: an append waits for no reader.
    const OwnFileOpening append = openOwnFile(pipe, OwnFileUse::append);
    // Reading and appending report the same problem and the same words, though the text comes from
    // two functions: problemText for a read, openingProblemText for an opening.
    EXPECT_EQ(append.problem, InputFile::Problem::notRegular);
    ::alarm(0);
    EXPECT_EQ(openingProblemText(append), "is a pipe, not a regular file");
}

TEST(OwnFile, AFolderOrADeviceIsRefused) {
    TempFolder folder;
    fs::create_directory(folder.path() / "korvane.log");
    EXPECT_EQ(openingProblemText(openOwnFile(folder.path() / "korvane.log", OwnFileUse::append)),
              "is a folder, not a regular file");
    EXPECT_EQ(problemText(readOwnFile(folder.path() / "korvane.log", limit), limit, {"", ""}),
              "is a folder, not a regular file");
    // /dev/zero never ends, so this has to be refused by its kind; reading up to the limit would
    // only find it too large.
    EXPECT_EQ(problemText(readOwnFile("/dev/zero", limit), limit, {"", ""}),
              "is a device, not a regular file");
}

TEST(OwnFile, ALinkInItsPlaceIsNeitherReadNorWrittenThrough) {
    TempFolder folder;
    const fs::path outside = folder.path() / "outside.txt";
    writeBytes(outside, "the player's own text\n");
    const fs::path link = folder.path() / "korvane.log";
    fs::create_symlink(outside, link);
    // Each use is tried on the same link. An append that followed it would lengthen the outside
    // file and a replace would empty it, so the unchanged text read back after the loop covers
    // both.
    for (const OwnFileUse use : {OwnFileUse::read, OwnFileUse::append, OwnFileUse::replace}) {
        const OwnFileOpening opening = openOwnFile(link, use);
        EXPECT_EQ(opening.problem, InputFile::Problem::link);
        EXPECT_FALSE(opening.file.isOpen());
        EXPECT_EQ(openingProblemText(opening),
                  "is a link, which the game does not follow among its own files");
    }
    EXPECT_EQ(readOwnFile(link, limit).problem, InputFile::Problem::link);
    EXPECT_EQ(readBytes(outside), "the player's own text\n");

    // One that leads nowhere would make the file where it leads.
    const fs::path dangling = folder.path() / "ghost.toml";
    // Opening a dangling link with permission to create normally makes its target, so the check
    // that nowhere.toml does not exist matters as much as the reported problem.
    fs::create_symlink(folder.path() / "nowhere.toml", dangling);
    EXPECT_EQ(openOwnFile(dangling, OwnFileUse::replace).problem, InputFile::Problem::link);
    EXPECT_FALSE(fs::exists(folder.path() / "nowhere.toml"));
}

// Only the last part of the path may not be a link. Folders on the way are followed, so a data
// folder that is itself a link to another place keeps working.
TEST(OwnFile, AFolderThatIsALinkIsFollowedToTheFile) {
    TempFolder folder;
    fs::create_directory(folder.path() / "moved");
    fs::create_directory_symlink(folder.path() / "moved", folder.path() / "data");
    const OwnFileOpening opening =
        openOwnFile(folder.path() / "data" / "korvane.log", OwnFileUse::append);
    ASSERT_EQ(opening.problem, InputFile::Problem::none);
    EXPECT_TRUE(opening.file.writeAll("a line\n", 7));
    EXPECT_EQ(readBytes(folder.path() / "moved" / "korvane.log"), "a line\n");
}

TEST(OwnFile, OneLargerThanTheLimitIsRefusedByItsSizeWithoutBeingRead) {
    TempFolder folder;
    const fs::path file = folder.path() / "level01.poses";
    // Two gigabytes that take no room on the disk: reading them would take seconds and the memory.
    const std::uint64_t size = std::uint64_t(2) * 1024 * 1024 * 1024;
    {
        // Extending an empty file with ftruncate sets its length without writing any data. The
        // block closes the descriptor before the file is read back.
        const FileDescriptor sparse(::open(file.c_str(), O_WRONLY | O_CREAT, 0644));
        ASSERT_TRUE(sparse.isOpen());
        ASSERT_EQ(::ftruncate(sparse.get(), off_t(size)), 0);
    }
    const InputFile read = readOwnFile(file, limit);
    EXPECT_EQ(read.problem, InputFile::Problem::tooLarge);
    // The size is filled in even though the read was refused, because the message needs it: 2 *
    // 1024 * 1024 * 1024 is the 2147483648 quoted below.
    EXPECT_EQ(read.size, size);
    // Capacity is checked, not size, since a buffer reserved and then left unused would still have
    // a size of 0.
    EXPECT_LT(read.bytes.capacity(), limit) << "nothing was read into memory";
    EXPECT_EQ(problemText(read, limit, {"the pose file", "a pose file"}),
              "larger than 1048576 bytes (the limit for a pose file): it holds 2147483648 bytes");
}

TEST(OwnFile, ReplacingEmptiesTheFileFirst) {
    TempFolder folder;
    const fs::path file = folder.path() / "shot.png";
    // The old text must be longer than the new one. Without emptying, writing "short" over it
    // would leave "shortger picture than the next".
    writeBytes(file, "a longer picture than the next");
    {
        const OwnFileOpening opening = openOwnFile(file, OwnFileUse::replace);
        ASSERT_EQ(opening.problem, InputFile::Problem::none);
        EXPECT_TRUE(opening.file.writeAll("short", 5));
    }
    EXPECT_EQ(readBytes(file), "short");
}

TEST(OwnFile, AScreenshotIsNotWrittenThroughALink) {
    TempFolder folder;
    const fs::path outside = folder.path() / "outside.png";
    writeBytes(outside, "the player's own picture");
    const fs::path shot = folder.path() / "shot.png";
    fs::create_symlink(outside, shot);
    Image image(4, 4);

    // The level must let warnings through, or the refusal might not reach the captured output.
    setLogLevel(LogLevel::warn);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(writePng(image, shot.string()));
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_THAT(log, HasSubstr("PNG " + shot.string() +
                               ": is a link, which the game does not follow among its own files"));
    EXPECT_EQ(readBytes(outside), "the player's own picture");
    // The same image goes to an ordinary path, which shows that the link caused the failure above
    // and not the picture.
    EXPECT_TRUE(writePng(image, (folder.path() / "fresh.png").string()));
    // A PNG file starts with one non-text byte and then the letters PNG, so the comparison begins
    // at the second byte.
    EXPECT_EQ(readBytes(folder.path() / "fresh.png").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace kv::test
