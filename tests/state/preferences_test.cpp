/*
 * Tests the player's settings on their way through settings.ini and into force. Each test writes
 * or saves the file in a temporary data folder, loads it and compares the whole Preferences value;
 * where a line or a file is refused, it also looks for the log line. Reading forgives what it does
 * not know, while writing produces the file from the values alone.
 */
#include "state/preferences.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/motion.hpp"
#include "engine/platform.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    engine::Log::Capture log;

    void SetUp() override {
        engine::ResetProcessState();
        // Set after the reset and before any file is touched, so that PreferencesFile::Path()
        // points into the temporary folder.
        engine::DataFolder::Set(folder.path());
    }
    void TearDown() override { engine::ResetProcessState(); }

    void WriteFile(const std::string& content) {
        // Binary mode keeps the line endings exactly as the test gives them, including the CRLF
        // ones.
        std::ofstream(PreferencesFile::Path(), std::ios::binary) << content;
    }
};

// Looks for a part of a line, so the checks do not depend on the rest of its wording.
bool Logged(const engine::Log::Capture& log, std::string_view part) {
    for (const auto& entry : log.entries())
        if (entry.line.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(PreferencesTest, AMissingFileGivesTheGameAsItIsAndSaysSo) {
    EXPECT_EQ(PreferencesFile::Load(), Preferences{});
    EXPECT_TRUE(Logged(log, "No settings.ini"));
    const Preferences defaults;
    EXPECT_EQ(defaults.notation, NumberNotation::Standard);
    EXPECT_FALSE(defaults.reduceMotion);
    EXPECT_TRUE(defaults.music && defaults.effects);
    EXPECT_FALSE(defaults.fullscreen);
}

TEST_F(PreferencesTest, ChoicesSurviveTheFile) {
    // The values stand in the order notation, reduceMotion, music, effects, fullscreen. All differ
    // from the defaults except effects, so a setting lost on the way would show.
    const Preferences chosen{NumberNotation::Engineering, true, false, true, true};
    ASSERT_TRUE(PreferencesFile::Save(chosen));
    EXPECT_EQ(PreferencesFile::Load(), chosen);
    // No temporary file may remain beside the settings after a successful save.
    EXPECT_FALSE(std::filesystem::exists(PreferencesFile::Path().string() + ".tmp"));
}

TEST_F(PreferencesTest, AHandEditedFileWithCommentsAndSpacesReads) {
    WriteFile("# mine\r\n\r\n  notation=Scientific  \r\nmusic = off\nfullscreen= on\n");
    EXPECT_EQ(PreferencesFile::Load(), (Preferences{NumberNotation::Scientific, false, false, true, true}));
}

// Each line that is not a setting of the game is skipped on its own: the lines around it
// still hold, and the log names it.
TEST_F(PreferencesTest, ALineThatIsNoSettingIsSkippedAndTheOthersHold) {
    // The last text begins with a zero byte, so its length of 12 is given; without it the string
    // would end before its first character.
    for (const std::string& damaged : {std::string("notation = Roman\n"), std::string("reduce_motion = maybe\n"),
                                      std::string("volume = 11\n"), std::string("no equals sign\n"),
                                      std::string("= on\n"), std::string("\x00\xff\xfe garbage\n", 12)}) {
        SCOPED_TRACE(damaged.substr(0, 24));
        WriteFile("music = off\n" + damaged + "effects = off\n");
        // A new capture for each text, so a message logged for an earlier one can't satisfy the
        // check below. The damaged line is always the second in the file.
        const engine::Log::Capture lines;
        EXPECT_EQ(PreferencesFile::Load(), (Preferences{NumberNotation::Standard, false, false, false}));
        EXPECT_TRUE(Logged(lines, "settings.ini: line 2 is not a setting of the game and skipped"));
    }
}

TEST_F(PreferencesTest, KeysAndValuesReadInAnyCase) {
    WriteFile("NOTATION = scientific\nMusic = Off\nReduce_Motion = ON\nunknown = 1\nEffects=OFF\n");
    const engine::Log::Capture lines;
    EXPECT_EQ(PreferencesFile::Load(), (Preferences{NumberNotation::Scientific, true, false, false}));
    EXPECT_TRUE(Logged(lines, "line 4 is not"));
}

// The file is rebuilt from the loaded values, so the player's comment and the unknown theme key
// are gone after the next save.
TEST_F(PreferencesTest, TheNextChangeWritesTheFileClean) {
    WriteFile("# mine\nnotation = engineering\ntheme = dark\nmusic = off\n");
    Preferences chosen = PreferencesFile::Load();
    chosen.effects = false;
    ASSERT_TRUE(PreferencesFile::Save(chosen));
    std::ifstream in(PreferencesFile::Path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text, PreferencesFile::Encode({NumberNotation::Engineering, false, false, false}));
    EXPECT_EQ(text.find("theme"), std::string::npos);
}

TEST_F(PreferencesTest, AFileThatCannotBeReadGivesTheDefaultsAndALogLine) {
    // With more than 70000 bytes the file is refused as a whole. Even its valid first line is not
    // used, so music stays on.
    WriteFile("music = off\n" + std::string(70000, 'x'));
    const engine::Log::Capture lines;
    EXPECT_EQ(PreferencesFile::Load(), Preferences{});
    EXPECT_TRUE(Logged(lines, "settings.ini cannot be read"));
}

// Needs no file: the values go straight to the notation and motion settings of the process, and
// passing the defaults takes both back.
TEST_F(PreferencesTest, PuttingChoicesInForceChangesNotationAndMotionAtOnce) {
    UsePreferences({NumberNotation::Scientific, true, true, true});
    EXPECT_EQ(CurrentNotation(), NumberNotation::Scientific);
    EXPECT_TRUE(engine::MotionReduced());
    UsePreferences({});
    EXPECT_EQ(CurrentNotation(), NumberNotation::Standard);
    EXPECT_FALSE(engine::MotionReduced());
}

}  // namespace
}  // namespace bakehouse
