/*
 * Checks the text form of a save by round trips and by refusals. The fixture encodes one sample
 * record to save bytes; the tests turn those into text, read them back through ReadSaveText or
 * ReadSaveFileContent and compare the result with the record they began from. A reading carries
 * either a record or a problem line, so the good cases print the problem on failure and the bad
 * ones expect no record. The size limit is tested from both sides.
 */
#include "state/save_text.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/platform.hpp"
#include "state/save_codec.hpp"
#include "support/sample_record.hpp"
#include "support/save_bytes.hpp"

namespace bakehouse {
namespace {

// The view's length sets the size, so no terminating zero is added: "123456789" gives nine bytes.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

class SaveTextTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }

    // Must stay declared before saveBytes, whose initializer reads it. The half in the count would
    // show a loss of precision: a float would hold 123456792.
    const std::shared_ptr<SaveData> played = testing::PlayedRecord(123456789.5);
    const std::vector<std::uint8_t> saveBytes = EncodeSaveData(*played);
};

TEST(Crc32, MatchesTheStandardCheckValue) {
    EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
    // With no input the checksum's initial and final inversions cancel out, leaving 0.
    EXPECT_EQ(Crc32({}), 0u);
}

TEST_F(SaveTextTest, ATextReadsBackToTheSameRecordMemberForMember) {
    const std::string text = EncodeSaveText(saveBytes);
    EXPECT_TRUE(text.starts_with("BAKEHOUSE1:"));
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << "one line";
    const SaveReading read = ReadSaveText(text);
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_TRUE(SameContent(*read.record, *played));
}

TEST_F(SaveTextTest, SpacesAndLineBreaksAnywhereAreIgnored) {
    const std::string text = EncodeSaveText(saveBytes);
    std::string wrapped = "\n  ";
    for (std::size_t i = 0; i < text.size(); i += 60) wrapped += text.substr(i, 60) + "\r\n";
    // Index 3 is just past the leading line break and two spaces, so this lands right before the
    // prefix.
    wrapped.insert(3, " \t");
    const SaveReading read = ReadSaveText(wrapped);
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_TRUE(SameContent(*read.record, *played));
}

TEST_F(SaveTextTest, AFileMayHoldATextOrTheSaveAsTheGameWritesIt) {
    const SaveReading raw = ReadSaveFileContent(saveBytes);
    ASSERT_TRUE(raw.record) << raw.problem;
    EXPECT_TRUE(SameContent(*raw.record, *played));
    // The line break in front means the text must be recognised even when the prefix is not at the
    // first byte.
    const SaveReading text = ReadSaveFileContent(Bytes("\n" + EncodeSaveText(saveBytes) + "\n"));
    ASSERT_TRUE(text.record) << text.problem;
    EXPECT_TRUE(SameContent(*text.record, *played));
    EXPECT_FALSE(ReadSaveFileContent(Bytes("not a save at all")).record);
    EXPECT_EQ(ReadSaveFileContent({}).problem, "This file is empty.");
}

// Every way a text can be wrong is refused with its own line, and builds nothing.
TEST_F(SaveTextTest, BadTextsAreRefusedWithAClearLine) {
    const std::string good = EncodeSaveText(saveBytes);
    const std::string body = good.substr(0, good.rfind(':'));
    std::string flipped = good;
    // The prefix fills indexes 0 to 10, so index 20 is the tenth Base64 character. Swapping in A
    // or B always changes it yet keeps the Base64 valid, which leaves the checksum to fail.
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    std::vector<std::uint8_t> truncated(saveBytes.begin(), saveBytes.begin() + static_cast<long>(saveBytes.size() / 2));
    // EncodeSaveText gives any bytes a matching checksum, so the rows built with it get past that
    // check and fail later. The 100 MB row has no prefix either, yet must be refused for its size.
    const struct {
        std::string name;
        std::string text;
        std::string problem;
    } cases[] = {
        {"empty", "  \n", "There is no save text to import."},
        {"wrong prefix", "COOKIECLICKER2:" + good.substr(11), "This is not a save text: it should begin with BAKEHOUSE1:"},
        {"no checksum", "BAKEHOUSE1:QUJD", "This save text is cut short: its checksum is missing."},
        {"bad Base64", "BAKEHOUSE1:QU*D:00000000", "This save text is damaged: it is not valid Base64."},
        {"short checksum", body + ":12AB", "This save text is cut short: its checksum is missing."},
        {"bad checksum", flipped, "This save text is damaged: its checksum does not match."},
        {"Base64 of garbage", EncodeSaveText(Bytes("garbage, not a game")), "This save text holds no Bakehouse game."},
        {"truncated save", EncodeSaveText(truncated), "This save text holds no Bakehouse game."},
        {"100 MB paste", std::string(100u << 20, 'A'), "This text is far too long to be a save."},
        {"a text of more than a save can hold", EncodeSaveText(std::vector<std::uint8_t>(kLargestSaveBytes + 1, 0)),
         "This text is far too long to be a save."},
        {"a damaged game", EncodeSaveText(testing::EncodeWithRawDoubles(
                               *played, {{&SaveData::CookieCount, std::numeric_limits<double>::quiet_NaN()}})),
         "This save text holds a damaged game; nothing was imported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveReading read = ReadSaveText(c.text);
        EXPECT_FALSE(read.record);
        EXPECT_EQ(read.problem, c.problem);
    }
}

TEST_F(SaveTextTest, AFileLargerThanASaveIsRefusedBeforeItIsDecoded) {
    std::vector<std::uint8_t> larger = saveBytes;
    // The added zeros leave a readable save at the front, so only the one byte over the limit can
    // cause the refusal.
    larger.resize(kLargestSaveBytes + 1);
    const SaveReading read = ReadSaveFileContent(larger);
    EXPECT_FALSE(read.record);
    EXPECT_EQ(read.problem, "This file is far too large to be a save.");
    // The limit itself is still accepted.
    larger.resize(kLargestSaveBytes);
    EXPECT_TRUE(ReadSaveFileContent(larger).record) << "bytes after the stream's end are ignored, as a load does";
}

}  // namespace
}  // namespace bakehouse
