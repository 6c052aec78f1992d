// The real launcher in a virtual display: a player carries a bakery by hand, from one game
// to another on its own data folder through the desktop's clipboard, and into a game by
// dropping a save file on its window. Needs Xvfb and xdotool; skipped where they are missing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform.hpp"
#include "state/durable_file.hpp"
#include "state/save_codec.hpp"
#include "state/save_data.hpp"
#include "state/save_text.hpp"
#include "state/serialization_manager.hpp"
#include "state/kept_games.hpp"
#include "support/save_bytes.hpp"
#include "support/temp_folder.hpp"
#include "support/window_game.hpp"
// Last: Xlib's macros (None, Status, ...) reach no header after it.
#include "support/xdnd_drop.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::WaitFor;

using Point = testing::WindowPoint;
constexpr Point kCollectButton{270, 676};
constexpr Point kMenuButton{139, 890};
constexpr Point kInformationTile{149, 680};
constexpr Point kSettingsButton{388, 296};
constexpr Point kExportButton{155, 634};
constexpr Point kImportButton{270, 710};

void Click(testing::WindowGame& game, Point point) { ASSERT_TRUE(game.Click(point.x, point.y)); }

void OpenTheSettings(testing::WindowGame& game) {
    Click(game, kMenuButton);
    Click(game, kInformationTile);
    Click(game, kSettingsButton);
}

// A bakery well on its way that makes nothing by itself, so that only its clocks move
// while a game plays it.
std::shared_ptr<SaveData> BakeryUnderWay() {
    auto record = std::make_shared<SaveData>();
    record->IsNewUser = false;
    record->CookieCount = 123456789;
    record->CookieDoughCount = 4242;
    record->Level = 17;
    record->LevelExp = 5;
    record->prestigeChips = 35;
    record->playTimeLocal = 7200;
    record->ShopMultiplier = "x10";
    return record;
}

std::shared_ptr<SaveData> SaveIn(const fs::path& folder) { return testing::ReadSave(folder / "saves" / "Save.save"); }

// The game on `folder` has taken an import: the game it replaced is kept aside, and the
// save written at once holds the imported bakery.
std::shared_ptr<SaveData> ImportedIn(const fs::path& folder) {
    std::shared_ptr<SaveData> saved;
    WaitFor(
        [&] {
            if (KeptGames::List(folder / "saves" / "replaced").empty()) return false;
            saved = SaveIn(folder);
            return saved && saved->Level == 17;
        },
        20s);
    return saved;
}

class CarryASave : public testing::WindowTest {
protected:
    // Room for two games side by side.
    CarryASave() : WindowTest("1080x960x24") {}
};

TEST_F(CarryASave, AnExportPastedIntoAGameOnAnotherDataFolderArrivesMemberForMember) {
    const testing::TempFolder home, away;
    ASSERT_TRUE(testing::PlantSave(home.path(), *BakeryUnderWay()));

    testing::WindowGame first(home.path());
    ASSERT_TRUE(first.Start(0)) << "the first game's window opens and shows the game screen";
    Click(first, kCollectButton);  // the welcome back of a returning player
    OpenTheSettings(first);
    Click(first, kExportButton);
    fs::path exported;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (!fs::is_directory(home.path() / "exports")) return false;
            for (const auto& entry : fs::directory_iterator(home.path() / "exports")) exported = entry.path();
            return !exported.empty();
        },
        20s))
        << "the export is kept in exports/";
    const FileContent text = ReadWholeFile(exported, kLongestSaveText);
    const SaveReading sent =
        ReadSaveText(std::string_view(reinterpret_cast<const char*>(text.bytes.data()), text.bytes.size()));
    ASSERT_TRUE(sent.record) << sent.problem;
    EXPECT_EQ(sent.record->CookieCount, 123456789);

    // Another game, on a data folder that has never seen this bakery: the clipboard, which
    // the first game still holds, is the only way across.
    testing::WindowGame second(away.path());
    ASSERT_TRUE(second.Start(540)) << "the second game's window opens and shows the game screen";
    OpenTheSettings(second);
    Click(second, kImportButton);  // reads the clipboard and shows what it holds
    Click(second, kImportButton);  // confirms
    const std::shared_ptr<SaveData> arrived = ImportedIn(away.path());
    ASSERT_TRUE(arrived) << "the second game saved the imported bakery";
    EXPECT_EQ(second.Stop(), 0);
    EXPECT_EQ(first.Stop(), 0);

    // Only the clocks of the game that played it since have moved.
    EXPECT_GE(arrived->playTimeLocal, sent.record->playTimeLocal);
    EXPECT_LT(arrived->playTimeLocal, sent.record->playTimeLocal + 120);
    arrived->playTimeLocal = sent.record->playTimeLocal;
    arrived->LastSavedTime = sent.record->LastSavedTime;
    arrived->LastSavedTimeCloud = sent.record->LastSavedTimeCloud;
    EXPECT_TRUE(SameContent(*arrived, *sent.record));
}

using DropASave = testing::WindowTest;

TEST_F(DropASave, ASaveFileDroppedOnTheWindowIsOfferedAndTakenOnConfirmation) {
    const testing::TempFolder data, friends;
    const fs::path dropped = friends.path() / "friend's bakery.save";
    ASSERT_TRUE(ReplaceFileDurably(dropped, EncodeSaveData(*BakeryUnderWay())));

    testing::WindowGame game(data.path());
    ASSERT_TRUE(game.Start()) << "the window opens and start-up shows the game screen";
    const std::shared_ptr<SaveData> before = SaveIn(data.path());
    ASSERT_TRUE(before) << "the new game's first save";
    ASSERT_NE(before->Level, 17);

    const std::string problem = testing::DropFileOn(std::stoul(game.window()), 270, 480, dropped);
    ASSERT_EQ(problem, "");
    // The drop opened the settings page with the file waiting for its confirmation.
    Click(game, kImportButton);
    const std::shared_ptr<SaveData> arrived = ImportedIn(data.path());
    EXPECT_EQ(game.Stop(), 0);
    ASSERT_TRUE(arrived) << "the game saved the dropped bakery";
    EXPECT_EQ(arrived->CookieCount, 123456789);
    EXPECT_EQ(arrived->prestigeChips, 35);
    const auto keptGames = KeptGames::List(data.path() / "saves" / "replaced");
    ASSERT_EQ(keptGames.size(), 1u);
    const auto kept = testing::ReadSave(keptGames.front());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Level, before->Level) << "the new game, kept aside";
}

}  // namespace
}  // namespace bakehouse
