/*
 * Exercises the store that keeps a copy of a game when another one replaces it. The tests ask it
 * to keep games built from a tap count and a play time, then read the folder back to see which
 * copies exist and in what order. The fixture's wall clock is moved by hand, because both the file
 * names and the thinning of the folder depend on the time. The play time doubles as the mark by
 * which a test recognises a game on disk.
 */
#include "state/kept_games.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "state/save_codec.hpp"
#include "state/serialization_manager.hpp"
#include "support/kept_games.hpp"
#include "support/sample_record.hpp"
#include "support/scene_fixture.hpp"

namespace bakehouse {
namespace {

using testing::TappedGame;

namespace fs = std::filesystem;

class KeptGamesTest : public testing::SceneFixture {
protected:
    fs::path folder() const { return KeptGames::LocalFolder(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const fs::path& path : KeptGames::List(folder())) names.push_back(path.filename().string());
        return names;
    }
};

TEST_F(KeptGamesTest, AGameIsKeptOnceUnderANameThatSaysWhenAndWhy) {
    const auto replaced = TappedGame(10, 100);
    const auto replacement = TappedGame(3, 900);  // fewer taps: another game, not this one played on
    const KeptGames::Kept kept = KeptGames::KeepLocal(*replaced, "cloud-longer", replacement.get());
    // An assertion rather than an expectation, because the lines below open the file at kept.path.
    ASSERT_EQ(kept.outcome, KeptGames::Kept::Outcome::Written);
    // kWallStart is 2026-12-23 15:04:05 UTC.
    EXPECT_TRUE(kept.path.filename().string().starts_with("Save.20261223-150405.cloud-longer.")) << kept.path;
    // The play time of 100 shows that the replaced game went to disk, and not the replacement with
    // its 900.
    EXPECT_EQ(testing::ReadSave(kept.path)->playTimeLocal, 100);
    EXPECT_EQ(KeptGames::TakeNotice(), "A game was replaced; the other is kept in saves/replaced.");
    // Taking the notice also clears it, so a second call without a new copy gives an empty text.
    EXPECT_EQ(KeptGames::TakeNotice(), "") << "told once";

    // A minute later and with another reason, a fresh copy would get a different file name. The
    // store still finds the first one and returns its path, so the match rests on neither the time
    // nor the reason.
    wall->Set(kWallStart + 60);
    const KeptGames::Kept again = KeptGames::KeepLocal(*replaced, "imported", nullptr);
    EXPECT_EQ(again.outcome, KeptGames::Kept::Outcome::AlreadyKept);
    EXPECT_EQ(again.path, kept.path);
    EXPECT_EQ(Names().size(), 1u);
    EXPECT_EQ(KeptGames::TakeNotice(), "");
}

// A copy is skipped only when the replacement can be the same game at a later point. Each row that
// expects a copy changes one thing that speaks against that; the others show changes that ordinary
// play can cause.
TEST_F(KeptGamesTest, NothingIsKeptOfAGameThatTheReplacementPlayedOnFrom) {
    struct Case {
        const char* what;
        std::shared_ptr<SaveData> replaced, replacement;
        bool kept;
    };
    // Equal taps and more play time still count as played on, and an emptied cookie balance does
    // not make it another game.
    auto spent = TappedGame(10, 200);
    spent->CookieCount = 0;  // spending leaves the lifetime counters as they were
    auto lessPlay = TappedGame(11, 90);
    // Taps and play time are both ahead here, so the save stamp, ten seconds earlier, is what
    // decides the row.
    auto savedEarlier = TappedGame(11, 200);
    savedEarlier->LastSavedTime -= 10;
    auto fewerChips = TappedGame(11, 200);
    fewerChips->prestigeChips = 0;
    // Losing a catalogue level counts as another game only while the prestige chips stay the same.
    // The prestiged game below has the same drop together with five more chips, and that passes as
    // played on.
    auto soldBack = TappedGame(11, 150);
    (*soldBack->shopElements)[3]->Level = 0;
    auto prestiged = TappedGame(11, 150);
    (*prestiged->shopElements)[3]->Level = 0;
    prestiged->prestigeChips += 5;
    auto otherObjectives = TappedGame(11, 150);
    otherObjectives->eventsAssigned = std::vector<int>{1, 2, 3};
    // The last column tells whether a copy must be written. A gain of 50 seconds of play passes as
    // the same game, while a gain of 3600 does not, even with the taps ahead.
    const Case cases[] = {
        {"played on", TappedGame(10, 100), TappedGame(11, 150), false},
        {"played on and spent", TappedGame(10, 100), spent, false},
        {"the same game", TappedGame(10, 100), TappedGame(10, 100), false},
        {"fewer taps", TappedGame(10, 100), TappedGame(9, 150), true},
        {"less play", TappedGame(10, 100), lessPlay, true},
        {"saved earlier", TappedGame(10, 100), savedEarlier, true},
        {"fewer prestige chips", TappedGame(10, 100), fewerChips, true},
        {"no replacement known", TappedGame(10, 100), nullptr, true},
        {"hours more play", TappedGame(10, 100), TappedGame(11, 100 + 3600), true},
        {"a catalogue level lower", TappedGame(10, 100), soldBack, true},
        {"a catalogue level lower after a prestige", TappedGame(10, 100), prestiged, false},
        {"other objectives on the same day", TappedGame(10, 100), otherObjectives, true},
    };
    for (const Case& c : cases) {
        // Most rows replace the same game, so a copy left by an earlier row would turn Written
        // into AlreadyKept.
        fs::remove_all(folder());
        const KeptGames::Kept kept = KeptGames::KeepLocal(*c.replaced, "test", c.replacement.get());
        EXPECT_EQ(kept.outcome == KeptGames::Kept::Outcome::Written, c.kept) << c.what;
        EXPECT_EQ(Names().size(), c.kept ? 1u : 0u) << c.what;
    }
}

// The third game has 12 taps and 105 seconds against the first one's 10 and 100, so it takes that
// copy's place. The second has more taps but less play, so it continues neither and stays. Without
// the replacement the folder would list three games.
TEST_F(KeptGamesTest, AGameKeptEarlierInTheRunGivesWayToItsLaterSelf) {
    KeptGames::KeepLocal(*TappedGame(10, 100), "shorter", nullptr);
    KeptGames::KeepLocal(*TappedGame(50, 30), "shorter", nullptr);  // a game of its own
    wall->Set(kWallStart + 5);
    KeptGames::KeepLocal(*TappedGame(12, 105), "shorter", nullptr);  // the first, played on
    EXPECT_EQ(testing::KeptPlayTimes(folder()), (std::vector<double>{105, 30}));
}

TEST_F(KeptGamesTest, EachFolderKeepsTheNewestAndOnePerDayBeforeThem) {
    // Forty games of their own (each tapped less than the one before), one every six hours.
    for (int game = 0; game < 40; ++game) {
        // The play time equals the game's number, which lets the checks below name games by
        // number. The falling tap count keeps each game from passing as a later state of the one
        // before, which would replace its copy.
        wall->Set(kWallStart + game * 6 * 3600);
        ASSERT_TRUE(KeptGames::KeepLocal(*TappedGame(1000 - game, game), "test", nullptr).ok());
    }
    const std::vector<double> kept = testing::KeptPlayTimes(folder());
    ASSERT_GE(kept.size(), static_cast<std::size_t>(KeptGames::kNewestKept));
    // The list runs from newest to oldest, so the first entry is game 39, the next 38, and so on.
    for (int newest = 0; newest < KeptGames::kNewestKept; ++newest) EXPECT_EQ(kept[newest], 39 - newest);
    // Before them, the last game of each of the five days the newest do not reach.
    const std::vector<double> daily(kept.begin() + KeptGames::kNewestKept, kept.end());
    // The clock starts at 15:04 and moves six hours per game, so game 1 at 21:04 is the last of
    // the first day. Every fourth game after it closes a day as well: 5, 9, 13 and 17.
    EXPECT_EQ(daily, (std::vector<double>{17, 13, 9, 5, 1}));

    // Never more than the bound, however many days.
    for (int game = 40; game < 80; ++game) {
        // Game 40 lands forty days after the start, well past game 39 at nine and three quarter
        // days, so time still only moves forward. One game a day then offers more days than the
        // daily share can hold.
        wall->Set(kWallStart + game * 24 * 3600);
        ASSERT_TRUE(KeptGames::KeepLocal(*TappedGame(1000 - game, game), "test", nullptr).ok());
    }
    EXPECT_EQ(KeptGames::List(folder()).size(), static_cast<std::size_t>(KeptGames::kNewestKept + KeptGames::kDailyKept));
}

TEST_F(KeptGamesTest, AGameThatCannotBeKeptSaysSo) {
    fs::create_directories(folder().parent_path());
    // An empty file takes the folder's own path, so no folder can be made there. The parent is
    // created first so that this file can be written.
    ASSERT_TRUE(ReplaceFileDurably(folder(), {}));  // a file where the folder should be
    const KeptGames::Kept kept = KeptGames::KeepLocal(*TappedGame(10, 100), "test", nullptr);
    EXPECT_FALSE(kept.ok());
    EXPECT_FALSE(kept.error.empty());
    // A failure is reported through the result and its error text; no notice claims that a game
    // was kept.
    EXPECT_EQ(KeptGames::TakeNotice(), "");
}

TEST_F(KeptGamesTest, AnotherBuildsSaveIsKeptAsItWasBeforeItIsRewritten) {
    // Cutting one member out of the encoded bytes gives a save laid out as a build without that
    // member would write it.
    const std::vector<std::uint8_t> older = testing::WithoutMember(EncodeSaveData(*TappedGame(10, 100)), "prestigeChips");
    ASSERT_TRUE(ReplaceFileDurably(SerializationManager::SavePath("Save"), older));
    const auto loaded = SerializationManager::Load("Save");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->playTimeLocal, 100);
    ASSERT_EQ(testing::KeptReasons(folder()), std::vector<std::string>{"other-build"});
    // The copy matches the file byte for byte, so it was taken from the file itself and not
    // encoded again from the loaded record.
    EXPECT_EQ(testing::FileBytes(KeptGames::List(folder()).front()), older);

    // Rewritten in this build's layout, it is kept no more.
    ASSERT_TRUE(SerializationManager::Save("Save", *loaded));
    ASSERT_TRUE(SerializationManager::Load("Save"));
    EXPECT_EQ(Names().size(), 1u);
}

}  // namespace
}  // namespace bakehouse
