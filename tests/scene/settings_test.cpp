// The settings page on the whole scene: its choices, the export and import of the save,
// and reduced motion on a tap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/clock.hpp"
#include "engine/desktop.hpp"
#include "engine/motion.hpp"
#include "engine/widgets.hpp"
#include "nrbf/writer.hpp"
#include "scene/build_scene.hpp"
#include "screens/game_screen_ui.hpp"
#include "screens/menu_screen_ui.hpp"
#include "screens/menu_screen_ui_mechanics.hpp"
#include "screens/settings_screen_ui.hpp"
#include "screens/settings_screen_ui_mechanics.hpp"
#include "state/application_start.hpp"
#include "state/durable_file.hpp"
#include "state/preferences.hpp"
#include "state/save_codec.hpp"
#include "state/save_data.hpp"
#include "state/save_text.hpp"
#include "state/serialization_manager.hpp"
#include "support/sample_record.hpp"
#include "support/scene_fixture.hpp"
#include "support/tap.hpp"
#include "support/kept_games.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

// Copies the characters one for one, so that a save text can be written through
// ReplaceFileDurably, which takes bytes.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Reads the save as it lies on disk at this moment. Only the bytes are passed on, so a test that
// needs the file to be there asserts that they are not empty.
std::vector<std::uint8_t> SaveFileBytes() {
    return ReadWholeFile(SerializationManager::SavePath("Save"), 1u << 26).bytes;
}

// Gives bare file names, without the folder, in whatever order the directory lists them. A folder
// that is not there gives an empty list; without the is_directory check the iterator would throw.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
    return files;
}

// A stream whose root is an object of some other class than the game's record.
std::vector<std::uint8_t> RecordOfAnotherClass() {
    // The stream is built with the game's own writer, so its form is right and what sets it apart
    // is the class name and its single member. That takes a reader past parsing and up to the
    // question of whose record this is.
    nrbf::Document document;
    auto layout = std::make_shared<nrbf::ClassLayout>(nrbf::ClassLayout{
        "SaveDataBackup", "Assembly-CSharp, Version=0.0.0.0",
        {{"CookieCount", nrbf::PrimitiveTypeInfo(nrbf::PrimitiveType::Double)}}});
    nrbf::Class* root = document.AddClass(std::move(layout));
    // Values follow the order of the layout's members: one Double is declared, so one double is
    // given.
    root->values = {nrbf::Primitive{1e9}};
    document.root = root;
    auto bytes = nrbf::Write(document);
    return bytes.ok() ? bytes.value() : std::vector<std::uint8_t>{};
}

// Each test starts on a running game that has already saved once, so the save file exists before
// the body begins. The body drives the page by taps or by calls on its components, then looks at
// the labels, the record in play and the files in the data folder.
class SettingsScene : public testing::SceneFixture {
protected:
    // Shared with engine::Random: a test pushes the numbers the game will draw next, and can ask
    // afterwards how many were left over.
    std::shared_ptr<engine::ScriptedRandom> draws = std::make_shared<engine::ScriptedRandom>();
    // This pointer and the next are borrowed from the scene. They dangle once the scene is reset,
    // until Start looks them up again.
    SettingsScreenUI* page = nullptr;
    SettingsScreenUIMechanics* settings = nullptr;

    void SetUp() override {
        SceneFixture::SetUp();
        // The source goes in before the scene is built, so whatever start-up draws comes from it
        // as well.
        engine::Random::UseSource(draws);
        Start();
    }

    // Apart from SetUp, a test that has put a fresh scene in place calls this to start the game a
    // second time. It returns void because the ASSERT macros need that; a failure here during
    // SetUp keeps the test body from running.
    void Start() {
        BuildScene(*scene);
        scene->Begin();
        Run(6);  // start-up, and the first autosave
        ASSERT_TRUE(ApplicationStart::isApplicationStarted);
        page = scene->FindObjectOfType<SettingsScreenUI>();
        settings = scene->FindObjectOfType<SettingsScreenUIMechanics>();
        ASSERT_TRUE(page && settings);
    }

    // The page as the player reaches it: menu, information, settings.
    void OpenThePage() {
        // The first two canvases are opened by calling their toggles, and only the settings button
        // is tapped. The toggles flip whatever state they find, so the main menu must be closed
        // when this is called. It takes 1.5 seconds of game time in all.
        scene->FindObjectOfType<GameScreenUI>()->ToggleMainMenuCanvas();
        Run(0.5);
        scene->FindObjectOfType<MenuScreenUI>()->ToggleInfoScreenCanvas();
        Run(0.5);
        testing::TapCentreOf(*scene, *scene->Find("InformationCanvas")->FindChild("OpenSettingsButton"));
        Run(0.5);
        ASSERT_TRUE(page->isCanvasCurrentlyViewed);
    }
    // The button is looked up under the settings canvas and tapped at its centre, so the page has
    // to be open and the name has to exist. The one frame of 0.1 seconds afterwards lets the
    // screen take up the change.
    void Press(const char* button) {
        testing::TapCentreOf(*scene, *scene->Find("SettingsCanvas")->FindChild(button));
        Step(0.1);
    }
    std::string Status() const { return page->StatusText->text; }
};

TEST_F(SettingsScene, TheNotationButtonChangesEveryAmountAtOnceAndIsKept) {
    // 1.234e16 is 12.34 times ten to the fifteenth, so the three notations give 12.340Qa, 1.234e16
    // and 12.34e15: engineering keeps the exponent a multiple of three.
    SaveData::current().CookieCount = 1.234e16;
    Step(0.1);
    GameScreenUI& main = *scene->FindObjectOfType<GameScreenUI>();
    EXPECT_EQ(main.CookieText->text, "12.340Qa");
    OpenThePage();
    Press("NotationButton");
    EXPECT_EQ(page->NotationText->text, "Scientific");
    // The page's own label is right after the press; the amount on the game screen is given one
    // more frame to be written anew.
    Step(0.1);
    EXPECT_EQ(main.CookieText->text, "1.234e16");
    Press("NotationButton");
    Step(0.1);
    EXPECT_EQ(main.CookieText->text, "12.34e15");
    // Loaded from the file again rather than read from memory, which shows that a press writes the
    // choice at once.
    EXPECT_EQ(PreferencesFile::Load().notation, NumberNotation::Engineering);
}

TEST_F(SettingsScene, MusicAndEffectsSwitchesSilenceTheirSourcesOverTheLevel) {
    const MenuScreenUIMechanics& sound = *scene->FindObjectOfType<MenuScreenUIMechanics>();
    OpenThePage();
    Press("MusicButton");
    // Each source has a level of its own, so sound that is on does not mean 1: at full volume the
    // music plays at 0.05 and the cookie at 1. Off is exactly 0 for either.
    EXPECT_EQ(sound.BGMAudio->volume(), 0);
    EXPECT_FLOAT_EQ(sound.CookieAudio->volume(), 1);
    EXPECT_FLOAT_EQ(sound.OpenAudio->volume(), 0.75f) << "still the start-up column";
    Press("EffectsButton");
    Press("MusicButton");
    EXPECT_FLOAT_EQ(sound.BGMAudio->volume(), 0.05f);
    EXPECT_EQ(sound.CookieAudio->volume(), 0);
    EXPECT_EQ(sound.LevelUp->volume(), 0);
    // The fields are the notation, reduced motion, music and effects, in that order: here the
    // music is on again and the effects are off.
    EXPECT_EQ(PreferencesFile::Load(), (Preferences{NumberNotation::Standard, false, true, false}));
}

// The menu's Sound button and the page's switches show and change one state: what is heard.
TEST_F(SettingsScene, TheSoundButtonAndTheSwitchesShowWhatIsHeard) {
    MenuScreenUIMechanics& sound = *scene->FindObjectOfType<MenuScreenUIMechanics>();
    // The first of the volume pictures is the mute one; whether it is enabled tells what the
    // menu's button shows.
    const auto muteShown = [&sound] { return static_cast<bool>(sound.VolumeImages[0]->enabled); };
    scene->FindObjectOfType<GameScreenUI>()->ToggleMainMenuCanvas();
    Run(0.5);
    testing::TapCentreOf(*scene, *scene->Find("SoundItem"));  // full -> mute
    ASSERT_EQ(SaveData::current().volume, 0);
    // Closes the menu again. OpenThePage toggles it, and with the menu still open that toggle
    // would shut it instead.
    scene->FindObjectOfType<GameScreenUI>()->ToggleMainMenuCanvas();
    Run(0.5);
    OpenThePage();
    EXPECT_EQ(page->MusicText->text, "\u2715 Off") << "muted from the menu, nothing is heard";
    EXPECT_EQ(page->EffectsText->text, "\u2715 Off");

    // Both switches show off because the level is 0, not because the player turned them off.
    // Pressing one therefore has to raise the level to 2 and also turn the other off, or the
    // effects would come back along with the music.
    Press("MusicButton");  // the music alone, at full level
    EXPECT_EQ(page->MusicText->text, "\u2713 On");
    EXPECT_EQ(page->EffectsText->text, "\u2715 Off");
    EXPECT_EQ(SaveData::current().volume, 2);
    EXPECT_FLOAT_EQ(sound.BGMAudio->volume(), 0.05f);
    EXPECT_EQ(sound.CookieAudio->volume(), 0);
    EXPECT_FALSE(muteShown());

    // The effects are already off, so this press leaves nothing to hear, and the menu has to show
    // mute just as if its own button had been used.
    Press("MusicButton");  // nothing heard again: the menu's button shows mute
    EXPECT_EQ(page->MusicText->text, "\u2715 Off");
    EXPECT_TRUE(muteShown());
    EXPECT_EQ(sound.BGMAudio->volume(), 0);

    // The button leaves mute for half the level, with both heard again.
    sound.ToggleVolumeOnClick();
    // From mute the level goes to 1, which is half: the cookie's sound plays at 0.5 where full
    // level gives 1.
    EXPECT_EQ(SaveData::current().volume, 1);
    EXPECT_FALSE(muteShown());
    // The level was changed by the menu's method and no frame has run since, so the page is told
    // to write its labels again before they are read.
    page->ShowSettings();
    EXPECT_EQ(page->MusicText->text, "\u2713 On");
    EXPECT_EQ(page->EffectsText->text, "\u2713 On");
    EXPECT_FLOAT_EQ(sound.CookieAudio->volume(), 0.5f);
    EXPECT_EQ(PreferencesFile::Load(), (Preferences{NumberNotation::Standard, false, true, true}));
}

// Relative luminance of a colour, as contrast ratios are measured.
double Luminance(engine::Color c) {
    // Undoes the gamma curve of one channel, given from 0 to 1. Below the threshold the curve is a
    // straight line, above it a power. The weights add up to 1, so white gives 1 and black gives
    // 0; alpha plays no part.
    const auto linear = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
// Runs from 1 for equal luminance to 21 for black on white, (1 + 0.05) / (0 + 0.05). Taking the
// larger over the smaller makes the order of the two colours indifferent.
double Contrast(engine::Color a, engine::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(SettingsScene, OnAndOffDifferInShapeAndColourAndTheNotationExamplesDiffer) {
    OpenThePage();
    const engine::GameObject& music = *scene->Find("MusicButton");
    // What the back-end lays over the button: its face's colour times its tint.
    const auto drawn = [&music] {
        const engine::Color face = music.GetComponent<engine::Image>()->color;
        const engine::Color tint = music.GetComponent<engine::Button>()->normalColor;
        return engine::Color{face.r * tint.r, face.g * tint.g, face.b * tint.b, face.a * tint.a};
    };
    // Colours and text are copied before the press, because the same objects carry the other state
    // after it.
    const engine::Color on = drawn(), onInk = page->MusicText->color;
    const std::string onText = page->MusicText->text;
    Press("MusicButton");
    const engine::Color off = drawn(), offInk = page->MusicText->color;
    // The tick and the cross each take three bytes in UTF-8, so the first three bytes are the
    // whole symbol and the words On and Off do not count.
    EXPECT_NE(std::string(page->MusicText->text).substr(0, 3), onText.substr(0, 3)) << "a tick for on, a cross for off";
    EXPECT_GE(Contrast(on, off), 3.0);
    EXPECT_GE(Contrast(on, onInk), 3.0) << "the label reads on its pill";
    EXPECT_GE(Contrast(off, offInk), 3.0);

    std::vector<std::string> examples;
    // Each example is noted before the press that leaves it, so three presses collect all three
    // notations and the last one returns to the first. They show one amount, about 12.345 times
    // ten to the eighteenth.
    for (int press = 0; press < 3; ++press) {
        examples.push_back(page->NotationExample->text);
        Press("NotationButton");
    }
    EXPECT_EQ(examples, (std::vector<std::string>{"For example 12.345Qi", "For example 1.234e19",
                                                  "For example 12.34e18"}));
}

TEST_F(SettingsScene, ADamagedSettingsLineStartsTheGameWithTheOtherChoices) {
    // A second start in the same data folder. The old scene goes before the process state it ran
    // on is reset, and the folder is set again after the reset so that the new game finds the same
    // files.
    scene.reset();
    engine::ResetProcessState();
    engine::DataFolder::Set(dataFolder.path());
    // The first line is good and the second has two control characters for a value, so the
    // notation must be taken and reduced motion must stay at its default. The unnamed stream
    // closes at the end of the statement, so the text is on disk before Start reads it.
    std::ofstream(PreferencesFile::Path()) << "notation = Scientific\nreduce_motion = \x01\x02\n";
    scene = std::make_unique<engine::Scene>(clock);
    // Listening begins before Start, since the complaint about the line is logged while the game
    // starts.
    const engine::Log::Capture lines;
    Start();
    EXPECT_EQ(CurrentPreferences(), (Preferences{NumberNotation::Scientific, false, true, true}));
    SaveData::current().CookieCount = 2.5e12;
    Step(0.1);
    EXPECT_EQ(scene->FindObjectOfType<GameScreenUI>()->CookieText->text, "2.500e12");
    bool logged = false;
    for (const auto& entry : lines.entries()) logged = logged || entry.line.starts_with("settings.ini: line 2 is not");
    EXPECT_TRUE(logged);
}

TEST_F(SettingsScene, ExportSavesThenPutsTheTextOnTheClipboardAndInAFile) {
    SaveData::current().CookieCount = 4242;
    OpenThePage();
    Press("ExportButton");
    const auto text = engine::Desktop::ClipboardText();
    ASSERT_TRUE(text);
    const SaveReading read = ReadSaveText(*text);
    ASSERT_TRUE(read.record) << read.problem;
    // The file is compared with the text's record because the export saves first and then encodes:
    // both must hold the same game, the amount set above included.
    const auto saved = DecodeSaveData(SaveFileBytes());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CookieCount, 4242) << "a fresh save first";
    saved->LastSavedTimeCloud = read.record->LastSavedTimeCloud;  // stamped after the local save
    EXPECT_TRUE(SameContent(*read.record, *saved));
    const auto exports = FilesIn(dataFolder.path() / "exports");
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_TRUE(exports[0].string().starts_with("bakehouse-20261223-")) << exports[0];
    std::ifstream file(dataFolder.path() / "exports" / exports[0]);
    std::string line;
    std::getline(file, line);
    // getline drops the line's end, so the first line of the file must equal the clipboard's text
    // exactly.
    EXPECT_EQ(line, *text);
    EXPECT_NE(Status().find((dataFolder.path() / "exports" / exports[0]).string()), std::string::npos) << Status();
}

// A bad text never touches the game: not the record, not the save file, no copy aside.
TEST_F(SettingsScene, BadImportTextsSayWhatIsWrongAndChangeNothing) {
    // The whole file is kept for comparison byte by byte, so the test has to end before an
    // autosave can rewrite it. Opening the page takes 1.5 seconds and two presses for each of
    // eight cases take 1.6, 3.1 seconds in all.
    const std::vector<std::uint8_t> saved = SaveFileBytes();
    ASSERT_FALSE(saved.empty());
    const double cookies = SaveData::current().CookieCount;
    const std::string good = EncodeSaveText(saved);
    std::string badChecksum = good;
    // Swaps the last digit of the checksum for another valid digit, a 0 for a 1 and anything else
    // for a 0. The text keeps its form, and only the comparison of checksums can fail.
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    // The cut is made before encoding, so the text gets a checksum that fits the shortened bytes.
    // Prefix, Base64 and checksum all pass, and the refusal has to come from reading the record
    // itself. The garbage below works the same way.
    const std::vector<std::uint8_t> truncated(saved.begin(), saved.begin() + static_cast<long>(saved.size() - 40));
    const std::vector<std::uint8_t> garbage{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
    // Each row pairs a clipboard text with the exact sentence the player must see. The prefix
    // BAKEHOUSE1: is eleven characters long, hence substr(11) to put another one in its place; the
    // last row is 104,857,600 characters long.
    const struct {
        const char* name;
        std::string text;
        const char* problem;
    } cases[] = {
        {"empty", "", "There is no save text to import."},
        {"wrong prefix", "BAKEHOUSE2:" + good.substr(11), "This is not a save text: it should begin with BAKEHOUSE1:"},
        {"bad Base64", "BAKEHOUSE1:AAAA!AAA:00000000", "This save text is damaged: it is not valid Base64."},
        {"bad checksum", badChecksum, "This save text is damaged: its checksum does not match."},
        {"Base64 of garbage", EncodeSaveText(garbage), "This save text holds no Bakehouse game."},
        {"a record of another class", EncodeSaveText(RecordOfAnotherClass()), "This save text holds no Bakehouse game."},
        {"a truncated save", EncodeSaveText(truncated), "This save text holds no Bakehouse game."},
        {"a 100 MB paste", std::string(100u << 20, 'B'), "This text is far too long to be a save."},
    };
    OpenThePage();
    // Listed once the page is open and compared after every press, so that a refused import which
    // still put a copy aside would be noticed.
    const std::vector<fs::path> savesBefore = FilesIn(dataFolder.path() / "saves");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Desktop::SetClipboardText(c.text);
        Press("ImportButton");
        EXPECT_EQ(Status(), c.problem);
        EXPECT_FALSE(settings->IsImportWaiting());
        EXPECT_EQ(page->ImportText->text, "Import save");
        Press("ImportButton");  // a second press reads the clipboard again, never confirms
        EXPECT_EQ(Status(), c.problem);
        EXPECT_EQ(SaveFileBytes(), saved);
        EXPECT_EQ(SaveData::current().CookieCount, cookies);
        EXPECT_EQ(FilesIn(dataFolder.path() / "saves"), savesBefore);
    }
}

TEST_F(SettingsScene, AnImportShowsWhatItHoldsAndWaitsForASecondPress) {
    auto played = testing::PlayedRecord(2.5e9);
    // 10,925 seconds are 3 hours, 2 minutes and 5 seconds; the page shows 3h 02m and leaves the
    // seconds out.
    played->playTimeLocal = 3 * 3600 + 125;
    // Set in memory only, after the last save. Finding 777 in the kept file later shows that the
    // running game was kept, not the older state on disk.
    SaveData::current().CookieCount = 777;
    const std::vector<std::uint8_t> before = SaveFileBytes();
    engine::Desktop::SetClipboardText(EncodeSaveText(EncodeSaveData(*played)));
    OpenThePage();
    Press("ImportButton");
    EXPECT_EQ(Status(), "It holds level 42, 2.500B cookies, 3h 02m of play. Press Confirm import to play it.");
    EXPECT_EQ(page->ImportText->text, "Confirm import");
    EXPECT_EQ(SaveFileBytes(), before) << "nothing changes before the confirmation";

    Press("ImportButton");
    EXPECT_EQ(page->ImportText->text, "Import save");
    EXPECT_EQ(SaveData::current().CookieCount, 2.5e9);
    const std::vector<fs::path> keptGames = KeptGames::List(KeptGames::LocalFolder());
    ASSERT_EQ(keptGames.size(), 1u);
    const auto kept = testing::ReadSave(keptGames.front());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->CookieCount, 777) << "the game in play, as it stood";
    const auto saved = DecodeSaveData(SaveFileBytes());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CookieCount, 2.5e9) << "saved at once";
    // The imported record goes through the same merging as a loaded one, so the tables come out
    // with the full number of rows, 15 and 6.
    EXPECT_EQ(saved->shopElements->size(), 15u) << "the tables are merged as a load merges them";
    EXPECT_EQ(saved->upgradeElements->size(), 6u);
    EXPECT_NE(Status().find("saves/replaced/" + keptGames.front().filename().string()), std::string::npos) << Status();
    EXPECT_EQ(testing::KeptReasons(KeptGames::LocalFolder()), std::vector<std::string>{"imported"});
}

TEST_F(SettingsScene, AKeptGameIsOfferedForImportNewestFirstOneMoreAtEachPress) {
    OpenThePage();
    Press("KeptGamesButton");
    EXPECT_EQ(Status(), "No game has been replaced, so none is kept.");
    EXPECT_FALSE(settings->IsImportWaiting());

    // The two kept games differ in cookies and play time, so the status line tells which one is on
    // offer.
    auto older = testing::PlayedRecord(111);
    older->playTimeLocal = 60;
    ASSERT_TRUE(KeptGames::KeepLocal(*older, "cloud-longer", nullptr).ok());
    // Puts two seconds between the kept games, so that newest first has only one answer.
    Run(2);
    auto newer = testing::PlayedRecord(2.5e9);
    newer->playTimeLocal = 3 * 3600 + 125;
    newer->statisticElements->front()->StatisticProgress = 0;  // a game of its own
    ASSERT_TRUE(KeptGames::KeepLocal(*newer, "imported", nullptr).ok());
    Press("KeptGamesButton");
    // Counting starts at 1 with the newest. The file name carries the reason it was kept between
    // dots, and that is how the two are told apart here.
    EXPECT_TRUE(Status().starts_with("Kept game 1 of 2 (Save.") && Status().find(".imported.") != std::string::npos)
        << Status();
    EXPECT_TRUE(Status().ends_with("holds level 42, 2.500B cookies, 3h 02m of play. Press Confirm import to play it."))
        << Status();
    // Another press moves on to the next older game, which takes the place of the one that was
    // waiting; the import button then confirms the game shown last.
    Press("KeptGamesButton");
    EXPECT_TRUE(Status().starts_with("Kept game 2 of 2 (Save.") && Status().find(".cloud-longer.") != std::string::npos)
        << Status();
    EXPECT_EQ(page->ImportText->text, "Confirm import");

    SaveData::current().CookieCount = 5;
    Press("ImportButton");
    EXPECT_EQ(SaveData::current().CookieCount, 111) << "the kept game is in play";
    // The two kept before, plus the game with 5 cookies that was in play until the confirmation.
    EXPECT_EQ(KeptGames::List(KeptGames::LocalFolder()).size(), 3u) << "and the one it replaced is kept in turn";
}

TEST_F(SettingsScene, ClosingThePageForgetsAWaitingImport) {
    engine::Desktop::SetClipboardText(EncodeSaveText(EncodeSaveData(*testing::PlayedRecord(7))));
    OpenThePage();
    Press("ImportButton");
    ASSERT_TRUE(settings->IsImportWaiting());
    // The first toggle closes the page and the second opens it again, so the label is read on a
    // page the player could be looking at.
    page->ToggleCanvas();
    page->ToggleCanvas();
    EXPECT_FALSE(settings->IsImportWaiting());
    EXPECT_EQ(page->ImportText->text, "Import save");
}

TEST_F(SettingsScene, ADroppedSaveFileOpensThePageAndWaitsForTheConfirmation) {
    const fs::path dropped = dataFolder.path() / "friend.save";
    // These are the bare bytes of a save, not its text form; a dropped file may hold either, as
    // the picker's test below drops the text.
    const std::vector<std::uint8_t> bytes = EncodeSaveData(*testing::PlayedRecord(99));
    ASSERT_TRUE(ReplaceFileDurably(dropped, bytes));
    engine::Desktop::Dropped({dropped, std::nullopt});
    EXPECT_TRUE(page->isCanvasCurrentlyViewed);
    EXPECT_TRUE(settings->IsImportWaiting());
    EXPECT_TRUE(Status().starts_with("It holds level 42, 99 cookies")) << Status();

    // A file that cannot be read also withdraws the offer before it. Otherwise a press on Confirm
    // import would bring in the first file while the page speaks of the second.
    engine::Desktop::Dropped({dataFolder.path() / "missing.save", std::nullopt});
    EXPECT_FALSE(settings->IsImportWaiting());
    EXPECT_EQ(Status(), "That file cannot be read as a save.");
}

// A browser's clipboard and files: every question waits until the test answers it, as the
// page answers in a later frame; downloads and file pickers are recorded.
class PageSettingsScene : public SettingsScene {
protected:
    std::string copiedText;
    // Holds the game's callback from the press until the test calls it. It is emptied when used,
    // so a test can assert that a new press really asked again.
    engine::Desktop::CopyAnswer copyAnswer;
    engine::Desktop::PasteAnswer pasteAnswer;
    std::vector<fs::path> offered;
    // One entry for each time a picker was asked for, holding the largest size the game would
    // accept.
    std::vector<std::uintmax_t> pickers;
    // What the fake picker reports back; false plays a browser that does not open one.
    bool pickerOpens = true;

    void SetUp() override {
        SettingsScene::SetUp();
        // The handlers capture this fixture, and they go in after the base SetUp has started the
        // game. Only the deferred copy and paste are filled in, so no answer arrives within the
        // press itself.
        engine::Desktop::Clipboard clipboard;
        clipboard.copyLater = [this](const std::string& text, engine::Desktop::CopyAnswer answer) {
            copiedText = text;
            copyAnswer = std::move(answer);
        };
        clipboard.pasteLater = [this](engine::Desktop::PasteAnswer answer) { pasteAnswer = std::move(answer); };
        engine::Desktop::UseClipboard(std::move(clipboard));
        engine::Desktop::UseFiles({
            [this](const fs::path& file) {
                offered.push_back(file);
                return true;
            },
            [this](std::uintmax_t largest) {
                pickers.push_back(largest);
                return pickerOpens;
            },
        });
        OpenThePage();
    }

    // The page's answer to the last paste, in the frame after the press.
    void AnswerPaste(std::optional<std::string> text) {
        ASSERT_TRUE(pasteAnswer) << "the press asked the clipboard";
        // The stored callback is cleared before it is called, so a new question asked while it
        // runs would be stored and not wiped out.
        std::exchange(pasteAnswer, nullptr)(std::move(text));
        Step(0.1);
    }
};

TEST_F(PageSettingsScene, AnExportIsOfferedAsADownloadAndTheStatusWaitsForTheClipboardsAnswer) {
    for (const bool copied : {true, false}) {
        SCOPED_TRACE(copied ? "the clipboard took it" : "the clipboard refused it");
        offered.clear();
        // The status is emptied at the start of each round; otherwise the sentence of the first
        // round would still stand there when the second is checked for silence.
        page->ShowStatus("");
        Press("ExportButton");
        EXPECT_EQ(Status(), "") << "nothing is said before the clipboard answers";
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_EQ(offered[0].parent_path(), dataFolder.path() / "exports");
        std::ifstream file(offered[0]);
        std::string line;
        std::getline(file, line);
        EXPECT_EQ(line, copiedText) << "the download is the text put on the clipboard";
        ASSERT_TRUE(ReadSaveText(copiedText).record);

        ASSERT_TRUE(copyAnswer);
        std::exchange(copyAnswer, nullptr)(copied);
        Step(0.1);
        const std::string download = "offered as the download " + offered[0].filename().string();
        EXPECT_EQ(Status(), copied ? "Copied to the clipboard and " + download + "."
                                   : "The export is " + download + "; the clipboard did not take it.");
        Run(1.1);  // the next export is named by a later second
    }
}

TEST_F(PageSettingsScene, AClipboardTextThatArrivesLaterIsOfferedAndWaitsForTheConfirmation) {
    Press("ImportButton");
    EXPECT_FALSE(settings->IsImportWaiting()) << "the clipboard has not answered yet";
    // The picker is a second choice, opened only once the clipboard's answer proves to be of no
    // use.
    EXPECT_TRUE(pickers.empty());
    AnswerPaste(EncodeSaveText(EncodeSaveData(*testing::PlayedRecord(31))));
    EXPECT_TRUE(Status().starts_with("It holds level 42, 31 cookies")) << Status();
    EXPECT_EQ(page->ImportText->text, "Confirm import");
    Press("ImportButton");
    EXPECT_GE(SaveData::current().CookieCount, 31) << "in play, and baking since";
    EXPECT_EQ(testing::KeptReasons(KeptGames::LocalFolder()), std::vector<std::string>{"imported"});
}

// With no save on the clipboard, or reading it refused, the player picks the exported file.
TEST_F(PageSettingsScene, WithNoSaveOnTheClipboardAPickerBringsTheFile) {
    const fs::path picked = dataFolder.path() / "picked";
    // The text ends with a line break, as a text file does, and must still be read as a save.
    ASSERT_TRUE(ReplaceFileDurably(picked, Bytes(EncodeSaveText(EncodeSaveData(*testing::PlayedRecord(57))) + "\n")));
    const std::optional<std::string> answers[] = {std::nullopt, "a shopping list"};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.value_or("refused"));
        pickers.clear();
        Press("ImportButton");
        AnswerPaste(answer);
        // The picker is asked for exactly once, and is given the same limit that a dropped file is
        // held to.
        EXPECT_EQ(pickers, std::vector<std::uintmax_t>{kLongestSaveText});
        EXPECT_EQ(Status(), "The clipboard holds no save text, so choose a save file.");
        EXPECT_FALSE(settings->IsImportWaiting());
    }
    engine::Desktop::Dropped({picked, std::nullopt});  // as the page hands the chosen file over
    EXPECT_TRUE(Status().starts_with("It holds level 42, 57 cookies")) << Status();
    Press("ImportButton");
    EXPECT_GE(SaveData::current().CookieCount, 57) << "in play, and baking since";
    EXPECT_EQ(testing::KeptReasons(KeptGames::LocalFolder()), std::vector<std::string>{"imported"});

    // A picker the browser does not open (the touch is no longer fresh): the clipboard's problem.
    pickerOpens = false;
    // The import above was confirmed and nothing is waiting, so this press asks the clipboard
    // afresh.
    Press("ImportButton");
    AnswerPaste(std::nullopt);
    EXPECT_EQ(Status(), "There is no save text to import.");
}

// With reduced motion a tap moves nothing and drops nothing, and pays exactly as before.
TEST_F(SettingsScene, ReducedMotionTapsStartNoRainOrDriftAndCreditTheSameCookies) {
    engine::GameObject* cookie = scene->Find("MakeCookieButton");
    engine::GameObject* rain = scene->Find("BGCanvasImageMiddle");
    // Taps five times with the same scripted numbers on each run and returns only what was gained,
    // so the two runs can be compared whatever the count was before.
    const auto storm = [&] {
        const double before = SaveData::current().CookieCount;
        for (const int roll : {990, 950, 0, 990, 500}) {
            // A tap takes five numbers, in this order; the second decides whether a cookie falls.
            // A change in how many numbers a tap draws, or in their order, would shift all the
            // later ones.
            for (const int draw : {roll, 1 /* a cookie would fall */, 0, 3, -4}) draws->Push(draw);
            testing::TapAt(*scene, {270, 480 + 30});
        }
        return SaveData::current().CookieCount - before;
    };
    const double moving = storm();
    EXPECT_FALSE(rain->children().empty());
    // 200 frames of 0.01 seconds make two seconds. The rain must be gone by then, or leftovers of
    // the first storm would be counted against the second.
    for (int frame = 0; frame < 200; ++frame) Step(0.01);  // every animation runs out
    ASSERT_TRUE(rain->children().empty());

    settings->OnClick_ReduceMotion();
    ASSERT_TRUE(engine::MotionReduced());
    const double still = storm();
    EXPECT_EQ(still, moving);
    EXPECT_TRUE(rain->children().empty()) << "no falling cookie";
    EXPECT_EQ(cookie->transform.localPosition.x, 0) << "no jiggle";
    EXPECT_EQ(cookie->transform.localPosition.y, 30);
    // Heights are taken before more time passes. All five taps hit the same point, so the labels
    // start at one height and any of them can later be compared with the first.
    std::vector<float> heights;
    for (const auto& child : cookie->children())
        if (child->name() == "PlusCookie") heights.push_back(child->position().y);
    ASSERT_EQ(heights.size(), 5u);
    Run(0.5);
    for (const auto& child : cookie->children()) {
        if (child->name() == "PlusCookie") {
            EXPECT_EQ(child->position().y, heights.front()) << "no drift";
        }
    }
    // With the half second above this makes 1.1 seconds, by which time the labels must be gone
    // even though nothing moved them.
    Run(0.6);
    for (const auto& child : cookie->children()) EXPECT_NE(child->name(), "PlusCookie");
    EXPECT_EQ(draws->remaining(), 0u) << "the same chances are drawn";
}

TEST_F(SettingsScene, ReducedMotionShowsTheLevelUpStarStillThenTakesItAway) {
    UsePreferences({NumberNotation::Standard, true, true, true});
    // Enough experience for a level-up, which the next frame notices.
    SaveData::current().LevelExp = 1e9;
    Step(0.1);
    engine::GameObject* star = scene->Find("GameCanvas")->FindChild("StarLevelUpImage");
    ASSERT_NE(star, nullptr);
    // For 1.3 seconds the star has to be there, unturned and at full size. The pointer is borrowed
    // from the scene, so the loop must end before the star is removed; after the next 0.2 seconds
    // it is looked up by name instead.
    for (int frame = 0; frame < 130; ++frame) {
        Step(0.01);
        ASSERT_EQ(star->transform.localEulerAngles.z, 0) << "frame " << frame;
        ASSERT_EQ(star->transform.localScale.x, 1);
    }
    Run(0.2);
    EXPECT_EQ(scene->Find("GameCanvas")->FindChild("StarLevelUpImage"), nullptr);
}

TEST_F(SettingsScene, ReducedMotionPutsANewTipInPlaceAtOnce) {
    UsePreferences({NumberNotation::Standard, true, true, true});
    // Measured before the tip changes, as the place where a tip comes to rest.
    const float rest = scene->Find("TipText")->transform.localPosition.x;
    // Decides which tip comes next, so the text below is known in advance and shows that the
    // change has taken place before the position is checked.
    draws->Push(5);
    Run(5);  // the next tip
    const engine::Text& tip = *scene->FindObjectOfType<GameScreenUI>()->tipsText;
    ASSERT_EQ(tip.text, "Happy baking!");
    EXPECT_FLOAT_EQ(tip.gameObject().transform.localPosition.x, rest);
}

}  // namespace
}  // namespace bakehouse
