#include "state/durable_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DurableFileTest : public ::testing::Test {
protected:
    testing::TempFolder temp;
};

TEST_F(DurableFileTest, ReplacingCreatesTheFoldersAndLeavesOnlyTheLastContent) {
    const fs::path file = temp.path() / "a" / "b" / "Save.save";
    ASSERT_TRUE(ReplaceFileDurably(file, Bytes("first")));
    ASSERT_TRUE(ReplaceFileDurably(file, Bytes("second, longer")));
    ASSERT_TRUE(ReplaceFileDurably(file, Bytes("3")));
    EXPECT_EQ(Content(file), "3");
    EXPECT_EQ(Names(file.parent_path()), std::vector<std::string>{"Save.save"});
}

TEST_F(DurableFileTest, AFailedReplaceKeepsTheOldContentAndSaysWhy) {
    const fs::path file = temp.path() / "Save.save";
    ASSERT_TRUE(ReplaceFileDurably(file, Bytes("old")));
    // A link planted at the temporary name is never written through.
    const fs::path target = temp.path() / "elsewhere";
    const fs::path temporary = temp.path() / ".syncthing.Save.save.bakehouse.tmp";
    fs::create_symlink(target, temporary);
    std::string error;
    EXPECT_FALSE(ReplaceFileDurably(file, Bytes("new"), &error));
    EXPECT_NE(error.find(".syncthing.Save.save.bakehouse.tmp"), std::string::npos) << error;
    EXPECT_EQ(Content(file), "old");
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::is_symlink(temporary));  // the temporary name is cleared
    EXPECT_TRUE(ReplaceFileDurably(file, Bytes("new")));
    EXPECT_EQ(Content(file), "new");
}

TEST_F(DurableFileTest, ReadingTellsMissingFromFailed) {
    const fs::path file = temp.path() / "Save.save";
    EXPECT_EQ(ReadWholeFile(file, 100).outcome, FileContent::Outcome::Missing);

    ASSERT_TRUE(ReplaceFileDurably(file, Bytes("0123456789")));
    const FileContent read = ReadWholeFile(file, 10);
    EXPECT_EQ(read.outcome, FileContent::Outcome::Read);
    EXPECT_EQ(read.bytes, Bytes("0123456789"));
    EXPECT_EQ(ReadWholeFile(file, 9).outcome, FileContent::Outcome::Failed);

    const FileContent folder = ReadWholeFile(temp.path(), 100);
    EXPECT_EQ(folder.outcome, FileContent::Outcome::Failed);
    EXPECT_FALSE(folder.error.empty());

    ASSERT_TRUE(ReplaceFileDurably(file, {}));
    EXPECT_EQ(ReadWholeFile(file, 100).outcome, FileContent::Outcome::Read);
}

TEST_F(DurableFileTest, MovingAsideNeverReplacesAnEarlierCopy) {
    const fs::path file = temp.path() / "Save.save";
    for (const char* content : {"one", "two"}) {
        ASSERT_TRUE(ReplaceFileDurably(file, Bytes(content)));
        ASSERT_TRUE(MoveAside(file, "unreadable"));
    }
    EXPECT_EQ(Names(temp.path()), (std::vector<std::string>{"Save.unreadable-1.save", "Save.unreadable-2.save"}));
    EXPECT_EQ(Content(temp.path() / "Save.unreadable-1.save"), "one");
    EXPECT_EQ(Content(temp.path() / "Save.unreadable-2.save"), "two");
    std::string error;
    EXPECT_FALSE(MoveAside(file, "unreadable", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace bakehouse
