/*
 * Runs the durable write, read and move-aside functions on real files in a temporary folder
 * belonging to the fixture. Most tests check the folder's list of names as well as the content, so
 * a leftover temporary file fails them just as wrong bytes do. Failures are provoked with file
 * system objects, such as a file where a folder must be, a FIFO or a device.
 */
#include "state/durable_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/save_bytes.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

// The braces choose the iterator-pair constructor, because string iterators do not convert to a
// byte.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A file that cannot be opened also gives an empty string, so this alone does not tell a missing
// file from an empty one; the tests check names or outcomes for that.
std::string Content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

using testing::Names;

class DurableFileTest : public ::testing::Test {
protected:
    testing::TempFolder temp;
};

TEST_F(DurableFileTest, ReplacingCreatesTheFoldersAndLeavesOnlyTheLastContent) {
    const fs::path file = temp.path() / "a" / "b" / "Save.save";
    ASSERT_TRUE(ReplaceFileDurably(file, Bytes("first")));
    ASSERT_TRUE(ReplaceFileDurably(file, Bytes("second, longer")));
    // The shortest text comes last: if old bytes were overwritten in place without cutting the
    // file, the tail of the longer text would remain after the 3.
    ASSERT_TRUE(ReplaceFileDurably(file, Bytes("3")));
    EXPECT_EQ(Content(file), "3");
    EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"Save.save"});
}

TEST_F(DurableFileTest, NothingLeftAtATemporaryNameIsWrittenThroughOrInTheWay) {
    const fs::path file = temp.path() / "Save.save";
    ASSERT_TRUE(ReplaceFileDurably(file, Bytes("old")));
    // What once was the one temporary name of every write: a link to elsewhere, and a
    // folder, which no clean-up of files removes.
    const fs::path target = temp.path() / "elsewhere";
    // The link dangles. Writing through it would create its target, which is what the check on
    // "elsewhere" looks for.
    fs::create_symlink(target, temp.path() / "Save.save.tmp");
    fs::create_directory(temp.path() / "Save.save.tmp-folder");
    ASSERT_TRUE(ReplaceFileDurably(file, Bytes("new")));
    EXPECT_EQ(Content(file), "new");
    EXPECT_FALSE(fs::exists(target));
    // The write has cleaned up its own temporary name but left both earlier entries alone;
    // clearing those is the separate job of RemoveStaleTemporaries.
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"Save.save", "Save.save.tmp", "Save.save.tmp-folder"}));

    EXPECT_EQ(RemoveStaleTemporaries(temp.path()), 1);  // the link; the folder is not a file of ours
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"Save.save", "Save.save.tmp-folder"}));
}

TEST_F(DurableFileTest, AFailedReplaceSaysWhyAndLeavesNoTemporaryFile) {
    const fs::path blocker = temp.path() / "not-a-folder";
    ASSERT_TRUE(ReplaceFileDurably(blocker, Bytes("x")));
    std::string error;
    // The parent of the new file is a regular file, so no folder can be made there. This fails
    // whatever rights the process has, unlike a test built on permissions.
    EXPECT_FALSE(ReplaceFileDurably(blocker / "Save.save", Bytes("new"), &error));
    EXPECT_NE(error.find("not-a-folder"), std::string::npos) << error;
    EXPECT_EQ(Names(temp.path()), std::vector<std::string>{"not-a-folder"});
}

// The cloud copy's description and save go together: when the second cannot be written,
// the first keeps its old content too.
TEST_F(DurableFileTest, ReplacingTwoFilesWritesBothOrNeither) {
    const fs::path description = temp.path() / "Game.description", save = temp.path() / "Game.save";
    const std::vector<std::uint8_t> text = Bytes("new text"), bytes = Bytes("new save");
    ASSERT_TRUE(ReplaceFilesDurably(std::vector<FileReplacement>{{description, Bytes("old text")}, {save, bytes}}));
    ASSERT_TRUE(ReplaceFilesDurably(std::vector<FileReplacement>{{description, text}, {save, bytes}}));
    EXPECT_EQ(Content(description), "new text");
    EXPECT_EQ(Content(save), "new save");

    const fs::path blocked = temp.path() / "Game.description" / "Game.save";  // a file stands where a folder must
    std::string error;
    // The good replacement comes first on purpose: if each file were put in place as soon as it
    // was written, "lost" would already be in Game.save when the second one fails.
    EXPECT_FALSE(ReplaceFilesDurably(std::vector<FileReplacement>{{save, Bytes("lost")}, {blocked, bytes}}, &error));
    EXPECT_NE(error.find("Game.description"), std::string::npos) << error;
    EXPECT_EQ(Content(save), "new save");
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"Game.description", "Game.save"}));
}

TEST_F(DurableFileTest, ReadingTellsMissingFromFailed) {
    const fs::path file = temp.path() / "Save.save";
    EXPECT_EQ(ReadWholeFile(file, 100).outcome, FileContent::Outcome::Missing);

    ASSERT_TRUE(ReplaceFileDurably(file, Bytes("0123456789")));
    const FileContent read = ReadWholeFile(file, 10);
    EXPECT_EQ(read.outcome, FileContent::Outcome::Read);
    EXPECT_EQ(read.bytes, Bytes("0123456789"));
    // The limit is inclusive: ten bytes pass with a limit of 10 and are refused with 9, with no
    // shortened content passed off as a read.
    EXPECT_EQ(ReadWholeFile(file, 9).outcome, FileContent::Outcome::Refused);

    // An empty file counts as Read with no bytes, not as Missing, so callers must look at the
    // outcome and not at the size.
    ASSERT_TRUE(ReplaceFileDurably(file, {}));
    EXPECT_EQ(ReadWholeFile(file, 100).outcome, FileContent::Outcome::Read);
}

TEST_F(DurableFileTest, WhatIsNoRegularFileIsRefusedWithoutWaitingOnIt) {
    // A FIFO with no writer would hold a blocking open for ever.
    const fs::path fifo = temp.path() / "fifo.save";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path device = temp.path() / "device.save";
    // The device is reached through a link, so the check has to look at what the link leads to.
    // /dev/zero never ends, and reading it to the end would not return.
    fs::create_symlink("/dev/zero", device);
    for (const fs::path& path : {fifo, device, temp.path()}) {
        const FileContent read = ReadWholeFile(path, 100);
        EXPECT_EQ(read.outcome, FileContent::Outcome::Refused) << path;
        EXPECT_NE(read.error.find("not a regular file"), std::string::npos) << read.error;
    }
}

TEST_F(DurableFileTest, AnInputOutputErrorIsTriedAgainBeforeTheReadFails) {
    // This process's own memory at address 0 reads as a regular file that fails with EIO.
    const fs::path file = temp.path() / "Save.save";
    fs::create_symlink("/proc/self/mem", file);
    const FileContent read = ReadWholeFile(file, 100);
    // Failed stands apart from Missing and Refused: the file is there and of the right kind, but
    // its bytes could not be had. The test needs Linux's /proc.
    EXPECT_EQ(read.outcome, FileContent::Outcome::Failed);
    EXPECT_NE(read.error.find("cannot read"), std::string::npos) << read.error;
    EXPECT_NE(read.error.find("(3 attempts)"), std::string::npos) << read.error;
}

TEST_F(DurableFileTest, MovingAsideNeverReplacesAnEarlierCopy) {
    const fs::path file = temp.path() / "Save.save";
    for (const char* content : {"one", "two"}) {
        ASSERT_TRUE(ReplaceFileDurably(file, Bytes(content)));
        // The second round finds number 1 taken and goes on to 2. A rename straight onto a fixed
        // name would have lost "one".
        ASSERT_TRUE(MoveAside(file, "unreadable"));
    }
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"Save.unreadable-1.save", "Save.unreadable-2.save"}));
    EXPECT_EQ(Content(temp.path() / "Save.unreadable-1.save"), "one");
    EXPECT_EQ(Content(temp.path() / "Save.unreadable-2.save"), "two");
    std::string error;
    // Both rounds moved the file away, so nothing is left to move, and that is reported as a
    // failure with a reason.
    EXPECT_FALSE(MoveAside(file, "unreadable", &error));
    EXPECT_FALSE(error.empty());

    ASSERT_TRUE(ReplaceFileDurably(file, Bytes("three")));
    // Unlike MoveAside, this leaves the original in place and returns the path of the copy. Both
    // draw on the same numbering, so the next free number is 3.
    EXPECT_EQ(KeepCopyAside(file, Bytes("three"), "unreadable"), temp.path() / "Save.unreadable-3.save");
    EXPECT_EQ(Content(file), "three");
    EXPECT_EQ(Content(temp.path() / "Save.unreadable-3.save"), "three");
}

}  // namespace
}  // namespace bakehouse
