/*
 * Checks how the copies that sync tools leave beside a saved game are recognised, paired with
 * their descriptions and settled into one game. The first two tests work on bare file names and
 * touch no disk. The others write a saved game and some copies into a temporary folder, settle
 * them, and then read back the saved game, the names left in the folder and the games kept in its
 * `conflicts` subfolder. Play time, save time and description text are chosen so that each game
 * can be told apart wherever it ends up.
 */
#include "services/cloud_conflicts.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "state/durable_file.hpp"
#include "state/kept_games.hpp"
#include "state/save_codec.hpp"
#include "support/scene_fixture.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;

TEST(ConflictCopyNames, AreAnyNameThatBeginsWithTheGameAndEndsWithTheFileKind) {
    struct Case {
        const char* fileName;
        std::string_view extension;
        std::optional<std::string> marker;
    };
    // The marker is whatever stands between the game's name and the extension, in any wording:
    // "Dunkary (copy).save" without "Dunkary" and ".save" leaves " (copy)". With nothing between
    // them the file is the game itself and has no marker. The last row begins and ends correctly
    // and is still refused, so the two ends alone do not decide.
    const Case cases[] = {
        {"Dunkary.sync-conflict-20261224-183000-ABCDEF7.save", ".save", ".sync-conflict-20261224-183000-ABCDEF7"},
        {"Dunkary.sync-conflict-20261224-183000-ABCDEF7.description", ".description",
         ".sync-conflict-20261224-183000-ABCDEF7"},
        {"Dunkary.sync-conflict-20150101-000000.save", ".save", ".sync-conflict-20150101-000000"},  // older Syncthing
        {"Dunkary (conflicted copy 2026-12-24 183000).save", ".save", " (conflicted copy 2026-12-24 183000)"},
        {"Dunkary (Ann's conflicted copy 2026-12-24).save", ".save", " (Ann's conflicted copy 2026-12-24)"},
        {"Dunkary (Konfliktkopie von Ann 2026-12-24).save", ".save", " (Konfliktkopie von Ann 2026-12-24)"},
        {"Dunkary (copie en conflit de Ann).description", ".description", " (copie en conflit de Ann)"},
        {"Dunkary (copy).save", ".save", " (copy)"},
        {"Dunkary.save", ".save", std::nullopt},
        {"Dunkary.description", ".description", std::nullopt},
        {"Dunkary.description", ".save", std::nullopt},
        {"Dunkary.sync-conflict-20261224-183000-ABCDEF7.save", ".description", std::nullopt},
        {"Other.sync-conflict-20261224-183000-ABCDEF7.save", ".save", std::nullopt},  // another game
        {"Dunkary.sync-conflict-20261224-183000-ABCDEF7.save.bakehouse.tmp", ".save", std::nullopt},
        {".syncthing.Dunkary.save.bakehouse.tmp-12-3", ".save", std::nullopt},
        {"Dunkary.bakehouse.tmp-12-3.save", ".save", std::nullopt},  // the game's own temporary file
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConflictCopyMarker(c.fileName, "Dunkary", c.extension), c.marker) << c.fileName;
}

TEST(ConflictCopyNames, EachSaveCopyTakesItsOwnDescriptionBeforeAnyStampCloseInTime) {
    using Saves = std::vector<std::pair<std::string, std::optional<std::string>>>;
    // `saves` pairs the marker of each save copy with that of its description, or nullopt when it
    // has none; `stray` lists the description markers that no save took.
    struct Case {
        const char* what;
        std::vector<std::string> folder;
        Saves saves;
        std::vector<std::string> stray;
    };
    const std::string a = ".sync-conflict-20270102-101010-ABCDEFG", b = ".sync-conflict-20270102-101012-ABCDEFG";
    const std::string english = " (John's conflicted copy 2027-01-02)", german = " (Konfliktkopie von John 2027-01-02)";
    const std::string nextcloud = " (conflicted copy 2027-01-02 101010)";
    // The answers are compared in order, and they come sorted by marker however the folder lists
    // them: a space sorts before a dot and capitals before small letters, so the first case ends
    // with `a`. One second between stamps of the same device still matches; twenty seconds, or
    // another device at the same second, does not.
    const Case cases[] = {
        {"every tool's names, in any order",
         {"Dunkary" + nextcloud + ".save", "Dunkary" + german + ".description", "Dunkary.save", "Dunkary.description",
          "Dunkary" + english + ".save", "Dunkary" + german + ".save", "Dunkary" + a + ".save", "Dunkary" + a + ".description"},
         {{english, std::nullopt}, {german, german}, {nextcloud, std::nullopt}, {a, a}},
         {}},
        {"Syncthing stamps the description a second later",
         {"Dunkary" + a + ".save", "Dunkary.sync-conflict-20270102-101011-ABCDEFG.description"},
         {{a, ".sync-conflict-20270102-101011-ABCDEFG"}},
         {}},
        {"two copies two seconds apart: the earlier one never takes the later one's description",
         {"Dunkary" + a + ".save", "Dunkary" + b + ".save", "Dunkary" + b + ".description"},
         {{a, std::nullopt}, {b, b}},
         {}},
        {"another device's stamp or a stamp too far apart is no match",
         {"Dunkary" + a + ".save", "Dunkary.sync-conflict-20270102-101010-HIJKLMN.description",
          "Dunkary.sync-conflict-20270102-101030-ABCDEFG.description"},
         {{a, std::nullopt}},
         {".sync-conflict-20270102-101010-HIJKLMN", ".sync-conflict-20270102-101030-ABCDEFG"}},
        {"the game's own temporary files and other games are none",
         {".syncthing.Dunkary.save.bakehouse.tmp-42-1", "Dunkary.bakehouse.tmp-42-2.save", "Other" + a + ".save",
          "Dunkary.save.bak", "conflicts"},
         {},
         {}},
    };
    for (const Case& c : cases) {
        // Exact matches have to be served before near ones. With copies at 10:10:10 and 10:10:12
        // and one description at 10:10:12, a single pass in name order could hand that description
        // to the earlier save and leave its real owner without.
        const ConflictCopyMarkers found = MatchConflictCopies(c.folder, "Dunkary");
        EXPECT_EQ(found.saves, c.saves) << c.what;
        EXPECT_EQ(found.strayDescriptions, c.stray) << c.what;
    }
}

// A cloud folder holding copies of the saved game "Dunkary", with the log captured and
// the wall clock in a known zone.
class CloudConflictsTest : public testing::SceneFixture {
protected:
    testing::TempFolder cloud;
    // Built from `cloud`, so it must stay declared after it.
    const fs::path folder = cloud.path();

    // Stems without an extension, since each copy is two files: Write adds ".save" and
    // ".description" to the same stem.
    static constexpr const char* kSyncthingCopy = "Dunkary.sync-conflict-20261224-183000-ABCDEF7";
    static constexpr const char* kNextcloudCopy = "Dunkary (conflicted copy 2026-12-24 190000)";

    // Writes the copy `stem`: its save with this play time and save time (CookieCount tells
    // it apart), and its description unless none is given. Each is a game of its own: the
    // longer or later one made fewer cookies and tapped less, so none plays on from another.
    void Write(const std::string& stem, double playTime, int savedAt, std::optional<std::string> description) {
        SaveData record;
        record.CookieCount = playTime * 10 + savedAt % 10;
        record.playTimeLocal = playTime;
        record.LastSavedTime = savedAt;
        // Taps fall as the save time rises and "made" falls as the play time rises. Play time 100
        // saved at 1798000300 gives 700 taps and 900 made; 300 saved at 1798000100 gives 900 and
        // 700. Each is ahead in one counter, so neither can be an earlier point of the other. A
        // play time that is not finite would spoil the subtraction, so it gives 0.
        record.statisticElements = std::vector<StatisticElementPtr>{
            std::make_shared<StatisticElement>(0, "taps", 1000 - savedAt % 1000),
            std::make_shared<StatisticElement>(1, "made", std::isfinite(playTime) ? 1000 - playTime : 0)};
        ASSERT_TRUE(ReplaceFileDurably(folder / (stem + ".save"), EncodeSaveData(record)));
        if (description) WriteText(folder / (stem + ".description"), *description);
    }
    static void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // A file that cannot be opened reads as an empty text, so a missing description shows up as a
    // failed comparison and not as an exception.
    static std::string Text(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The play time of the save at `path`, or -1 when there is none.
    static double PlayTime(const fs::path& path) {
        // Reads at most 1 MiB. A file that cannot be read and bytes that do not decode both end as
        // -1, a play time that no test here writes.
        const FileContent content = ReadWholeFile(path, 1 << 20);
        const auto record = content.outcome == FileContent::Outcome::Read ? DecodeSaveData(content.bytes) : nullptr;
        return record ? record->playTimeLocal : -1;
    }
    static std::vector<std::string> Names(const fs::path& in) {
        std::vector<std::string> names;
        std::error_code ignored;
        // With the error code a missing folder gives an empty list where the plain constructor
        // would throw. The names are sorted below because a directory has no fixed order.
        for (const auto& entry : fs::directory_iterator(in, ignored)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The games kept in conflicts, by play time, with their descriptions ("" for none).
    std::vector<std::pair<double, std::string>> Kept() const {
        std::vector<std::pair<double, std::string>> kept;
        for (const fs::path& save : KeptGames::List(folder / "conflicts")) {
            // Works on a copy of the path, as `save` is still needed for its play time. Only the
            // last extension is replaced, so dots inside a marker do no harm.
            const fs::path description = fs::path(save).replace_extension(".description");
            kept.emplace_back(PlayTime(save), fs::exists(description) ? Text(description) : "");
        }
        // Sorted by play time, then description, so the expected lists do not depend on the order
        // KeptGames::List uses.
        std::sort(kept.begin(), kept.end());
        return kept;
    }
    bool Logged(const std::string& part) const {
        return std::any_of(log.entries().begin(), log.entries().end(),
                           [&](const engine::Log::Entry& entry) { return entry.line.find(part) != std::string::npos; });
    }
    void Resolve(ConflictResolutionStrategy strategy = ConflictResolutionStrategy::UseLongestPlaytime) {
        ResolveConflictCopies(folder, "Dunkary", strategy);
    }
};

TEST_F(CloudConflictsTest, TheLongestGameBecomesTheSavedGameAndEveryOtherGameIsKeptInConflicts) {
    // Play times and save times run against each other: this game is the newest but the shortest,
    // and the Syncthing copy the oldest but the longest. Choosing by save time would leave the
    // main game in place and fail.
    Write("Dunkary", 100, 1798000300, "Last save : main");
    Write(kSyncthingCopy, 300, 1798000100, "Last save : syncthing");
    Write(kNextcloudCopy, 200, 1798000200, "Last save : nextcloud");
    Resolve();

    EXPECT_EQ(PlayTime(folder / "Dunkary.save"), 300);
    EXPECT_EQ(Text(folder / "Dunkary.description"), "Last save : syncthing");
    // The full list of names shows that both files of each copy are gone and that no temporary
    // file stays behind.
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Dunkary.description", "Dunkary.save", "conflicts"}));
    // Each other game is there whole, with its own description; the winner is the saved game.
    const std::vector<std::pair<double, std::string>> kept{{100, "Last save : main"}, {200, "Last save : nextcloud"}};
    EXPECT_EQ(Kept(), kept);

    // Settled: the next open changes nothing.
    Resolve();
    EXPECT_EQ(Kept(), kept);
    EXPECT_EQ(PlayTime(folder / "Dunkary.save"), 300);
}

TEST_F(CloudConflictsTest, ACopyInAnyLanguageTakesPartAndIdenticalCopiesAreKeptOnce) {
    Write("Dunkary", 100, 1798000300, "main");
    Write("Dunkary (Konfliktkopie von Ann 2026-12-24)", 200, 1798000200, "german");
    Write("Dunkary.sync-conflict-20261224-183000-ABCDEF7", 50, 1798000000, "first");
    // Same play time and save time as the copy above, hence the same save bytes; only the name and
    // the description differ.
    Write("Dunkary.sync-conflict-20261224-183005-ABCDEF7", 50, 1798000000, "again");  // the same game again
    Resolve();
    EXPECT_EQ(PlayTime(folder / "Dunkary.save"), 200);
    EXPECT_EQ(Text(folder / "Dunkary.description"), "german");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Dunkary.description", "Dunkary.save", "conflicts"}));
    // Of the two identical copies the one with the earlier stamp gives its description, so "again"
    // does not appear.
    EXPECT_EQ(Kept(), (std::vector<std::pair<double, std::string>>{{50, "first"}, {100, "main"}}));

    // A later conflict with the same game merges with the one kept too.
    Write("Dunkary.sync-conflict-20261224-190000-ABCDEF7", 50, 1798000000, "later");
    Resolve();
    // Still the games of 50 and 100: the new copy is matched against what `conflicts` already
    // holds, not only against the copies beside it.
    EXPECT_EQ(Kept().size(), 2u);
}

TEST_F(CloudConflictsTest, ACopyThatPlayOnlyWentOnFromIsNotKeptAgain) {
    // Two computers playing the same game: the copy is the saved game a few seconds earlier.
    const auto write = [&](const std::string& stem, double playTime, double taps) {
        // Write cannot be used here, as it makes every game distinct on purpose. This one sets the
        // taps directly, so that one game can be an earlier point of another.
        SaveData record;
        record.playTimeLocal = playTime;
        record.LastSavedTime = 1798000000 + static_cast<int>(playTime);
        record.statisticElements = std::vector<StatisticElementPtr>{std::make_shared<StatisticElement>(0, "taps", taps)};
        ASSERT_TRUE(ReplaceFileDurably(folder / (stem + ".save"), EncodeSaveData(record)));
    };
    // The game at 110 with 40 taps is ahead of the one at 105 with 38 in both, so it may have
    // grown from it and nothing is lost by dropping that copy. The game at 100 has 45 taps; taps
    // do not go down with play, so it cannot lie behind the winner and has to be kept.
    write("Dunkary", 110, 40);
    write(kSyncthingCopy, 105, 38);
    write(kNextcloudCopy, 100, 45);  // tapped on the other computer: a game of its own
    Resolve();
    EXPECT_EQ(PlayTime(folder / "Dunkary.save"), 110);
    EXPECT_EQ(Kept(), (std::vector<std::pair<double, std::string>>{{100, ""}}));
    EXPECT_FALSE(fs::exists(folder / (std::string(kSyncthingCopy) + ".save")));
}

TEST_F(CloudConflictsTest, CopiesLargerThanASaveAreNotReadAndStayWhereTheyAre) {
    Write("Dunkary", 100, 1798000300, "main");
    // Sparse: a reader that read them whole would need gigabytes.
    for (int copy = 0; copy < 60; ++copy) {
        const fs::path path = folder / ("Dunkary.sync-conflict-20261224-1830" + std::to_string(10 + copy) + "-BIG.save");
        { std::ofstream(path, std::ios::binary) << "x"; }
        // Grows the one-byte file to 1 GiB without writing data, so sixty of them take next to no
        // room on a file system with sparse files.
        fs::resize_file(path, std::uintmax_t{1} << 30);
    }
    // An ordinary copy among the huge ones: it must still be found and win, so an oversized file
    // may not stop the whole settlement.
    Write(kNextcloudCopy, 200, 1798000200, "nextcloud");
    Resolve();
    EXPECT_EQ(PlayTime(folder / "Dunkary.save"), 200);
    EXPECT_TRUE(fs::exists(folder / "Dunkary.sync-conflict-20261224-183010-BIG.save"));
    EXPECT_TRUE(Logged("is larger than"));
}

TEST_F(CloudConflictsTest, ADescriptionThatSyncthingStampedASecondApartStillFollowsItsSave) {
    Write("Dunkary", 100, 1798000300, "main");
    // The save is stamped 18:30:00 and its description 18:29:59. That is one second apart as times
    // but 41 apart as plain numbers (183000 less 182959), so the stamps have to be compared as
    // times.
    Write("Dunkary.sync-conflict-20261224-183000-ABCDEF7", 300, 1798000100, std::nullopt);
    WriteText(folder / "Dunkary.sync-conflict-20261224-182959-ABCDEF7.description", "syncthing");
    // The same second as the save but another device's mark, so it is nobody's description and
    // goes to `conflicts` under its own name.
    WriteText(folder / "Dunkary.sync-conflict-20261224-183000-OTHERID.description", "another device's");
    Resolve();

    EXPECT_EQ(Text(folder / "Dunkary.description"), "syncthing");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Dunkary.description", "Dunkary.save", "conflicts"}));
    EXPECT_EQ(Text(folder / "conflicts" / "Dunkary.sync-conflict-20261224-183000-OTHERID.description"),
              "another device's");
}

TEST_F(CloudConflictsTest, TiesGoToTheNewestSaveThenToTheSavedGame) {
    using enum ConflictResolutionStrategy;
    struct Case {
        ConflictResolutionStrategy strategy;
        double mainPlay;
        int mainSaved;
        double copyPlay;
        int copySaved;
        bool copyWins;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The longest-playtime rows settle in steps. Play time decides first: 100.1 beats 100 although
    // it was saved earlier. At equal play time the later save wins, by as little as one second,
    // and a full tie leaves the saved game. NaN and negative play times lose even with the newer
    // save, though a saved game with NaN gives way to a copy with play time 1. The last two rows
    // show save time deciding against play time.
    const Case cases[] = {
        {UseLongestPlaytime, 100, 1798000100, 100.1, 1798000000, true},
        {UseLongestPlaytime, 100, 1798000100, 100, 1798000101, true},
        {UseLongestPlaytime, 100, 1798000100, 100, 1798000099, false},
        {UseLongestPlaytime, 100, 1798000100, 100, 1798000100, false},  // a full tie keeps the saved game
        {UseLongestPlaytime, 100, 1798000100, nan, 1798000200, false},  // a damaged play time never wins
        {UseLongestPlaytime, nan, 1798000100, 1, 1798000000, true},
        {UseLongestPlaytime, 100, 1798000100, -5, 1798000200, false},
        {UseMostRecentlySaved, 100, 1798000100, 50, 1798000101, true},
        {UseMostRecentlySaved, 100, 1798000100, 150, 1798000099, false},
    };
    for (const Case& c : cases) {
        // What the previous row kept would be counted again below. The saved game and the copy
        // need no clearing, as Write replaces both.
        fs::remove_all(folder / "conflicts");
        Write("Dunkary", c.mainPlay, c.mainSaved, "main");
        Write(kSyncthingCopy, c.copyPlay, c.copySaved, "copy");
        Resolve(c.strategy);
        const std::string label = std::to_string(c.mainPlay) + "/" + std::to_string(c.mainSaved) + " against " +
                                  std::to_string(c.copyPlay) + "/" + std::to_string(c.copySaved);
        EXPECT_EQ(Text(folder / "Dunkary.description"), c.copyWins ? "copy" : "main") << label;
        // A copy with the very bytes of the saved game holds nothing more to keep.
        const bool sameBytes = c.mainPlay == c.copyPlay && c.mainSaved == c.copySaved;
        const std::vector<std::pair<double, std::string>> kept = Kept();
        // Write derives the whole save from play time and save time, so only the full tie gives
        // equal bytes, whatever the descriptions say. In every other row exactly the loser is
        // kept, even one second apart, since that alone changes the taps from 900 to 899.
        ASSERT_EQ(kept.size(), sameBytes ? 0u : 1u) << label;
        if (!sameBytes) {
            EXPECT_EQ(kept.front().second, c.copyWins ? "main" : "copy") << label;
        }
        EXPECT_FALSE(fs::exists(folder / (std::string(kSyncthingCopy) + ".save"))) << label;
    }
}

TEST_F(CloudConflictsTest, CopiesThatAreNoSavesStayWhereTheyAreAndAreLogged) {
    Write("Dunkary", 100, 1798000100, "main");
    Write(kNextcloudCopy, 200, 1798000200, "nextcloud");
    const std::string garbage = "Dunkary.sync-conflict-20261224-183000-GARBAGE";
    const std::string pipe = "Dunkary.sync-conflict-20261224-183001-PIPE";
    const std::string directory = "Dunkary.sync-conflict-20261224-183002-FOLDER";
    const std::string link = "Dunkary.sync-conflict-20261224-183003-LINK";
    WriteText(folder / (garbage + ".save"), "not a save at all");
    WriteText(folder / (garbage + ".description"), "garbage");
    // Opening a FIFO for reading would wait for a writer forever.
    ASSERT_EQ(::mkfifo((folder / (pipe + ".save")).c_str(), 0644), 0);
    fs::create_directory(folder / (directory + ".save"));
    // Leads to a valid save that already takes part under its own name; following the link would
    // bring the same game in twice.
    fs::create_symlink(folder / (std::string(kNextcloudCopy) + ".save"), folder / (link + ".save"));
    Resolve();

    EXPECT_EQ(PlayTime(folder / "Dunkary.save"), 200);
    EXPECT_EQ(Text(folder / "Dunkary.description"), "nextcloud");
    for (const std::string& stem : {garbage, pipe, directory, link}) {
        // Looks at the link itself. Its target has become the saved game and left its old name, so
        // a plain fs::exists would follow the link and report nothing there.
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / (stem + ".save")))) << stem;
        EXPECT_TRUE(Logged(stem + ".save")) << stem;
    }
    // This description has a save beside it, even if an unreadable one, so it is not a stray and
    // stays with that save.
    EXPECT_EQ(Text(folder / (garbage + ".description")), "garbage");
    EXPECT_EQ(Kept(), (std::vector<std::pair<double, std::string>>{{100, "main"}}));
}

TEST_F(CloudConflictsTest, AnUnreadableSavedGameIsKeptWhenACopyReplacesIt) {
    // Has no play time to compare, so the copy wins with only 50.
    WriteText(folder / "Dunkary.save", "damaged");
    Write(kSyncthingCopy, 50, 1798000000, std::nullopt);  // its description never arrived
    Resolve();

    EXPECT_EQ(PlayTime(folder / "Dunkary.save"), 50);
    // 1798000000 is 2026-12-23 04:26:40 UTC; the fixture's local time is UTC.
    EXPECT_EQ(Text(folder / "Dunkary.description"), "Last save : 12/23/2026 4:26:40 AM");
    const std::vector<fs::path> kept = KeptGames::List(folder / "conflicts");
    ASSERT_EQ(kept.size(), 1u);
    // Compared as raw text because Kept would only report -1 for it; the damaged bytes must
    // survive exactly as they were.
    EXPECT_EQ(Text(kept.front()), "damaged");
    EXPECT_TRUE(Logged("does not read as a saved game"));
}

TEST_F(CloudConflictsTest, StrayDescriptionCopiesMoveAndCopiesAreLeftAloneWhereThePlayerChooses) {
    Write("Dunkary", 100, 1798000100, "main");
    // Written without a save, so there is no game to settle: the description is put away and the
    // saved game keeps its own.
    WriteText(folder / (std::string(kSyncthingCopy) + ".description"), "stray");
    Resolve();
    EXPECT_EQ(Text(folder / "conflicts" / (std::string(kSyncthingCopy) + ".description")), "stray");
    EXPECT_EQ(Text(folder / "Dunkary.description"), "main");

    Write(kNextcloudCopy, 200, 1798000200, "nextcloud");
    // By play time the copy would win with 200 against 100. Under this strategy neither file is
    // touched, so both are still there to choose from.
    Resolve(ConflictResolutionStrategy::UseUnmerged);
    EXPECT_EQ(PlayTime(folder / "Dunkary.save"), 100);
    EXPECT_TRUE(fs::exists(folder / (std::string(kNextcloudCopy) + ".save")));
}

}  // namespace
}  // namespace bakehouse
