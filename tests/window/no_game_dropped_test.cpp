// No game is ever dropped: the real launcher, played through each way one game meets
// another (a conflict copy arriving mid-play, two computers playing at once on one cloud
// folder, the start-up comparison, a sign-in during play, a truncated cloud copy, an
// older build's save), ends with every game findable on disk and the longest in play.
// Each game is told apart by its taps (statistic 0), which only a tap changes.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "state/kept_games.hpp"
#include "state/save_codec.hpp"
#include "support/case_name.hpp"
#include "support/kept_games.hpp"
#include "support/launched_game.hpp"
#include "support/save_bytes.hpp"
#include "support/temp_folder.hpp"
#include "support/window_game.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Process;
using testing::WaitFor;

using testing::Computer;
using testing::GameOf;
using testing::TapsIn;

constexpr double kShortTaps = 111;  // the game with less play
constexpr double kLongTaps = 222;   // the game with more

class NoGameDroppedTest : public testing::WindowTest {
public:  // to the rows of the table
    testing::TempFolder root;
    // The cloud folder is where the game keeps it by default, so that a window started
    // without naming one finds it; the second computer shares the first one's.
    Computer one{root.path() / "one", root.path() / "one" / "cloud"};
    Computer two{root.path() / "two", root.path() / "one" / "cloud"};

    // Every save on disk but the backups: the games in play, the cloud copies and the kept games.
    std::vector<fs::path> Games() const {
        std::vector<fs::path> saves;
        for (const fs::path& folder : {one.data / "saves", one.data / "saves" / "replaced", two.data / "saves",
                                       two.data / "saves" / "replaced", one.cloud, one.cloud / "conflicts"}) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder, error))
                if (entry.path().extension() == ".save" && entry.is_regular_file()) saves.push_back(entry.path());
        }
        return saves;
    }
    bool Findable(double taps) const {
        for (const fs::path& save : Games())
            if (TapsIn(save) == taps) return true;
        return false;
    }
    std::string Listing() const {
        std::string listing;
        for (const fs::path& save : Games())
            listing += "\n  " + fs::relative(save, root.path()).string() + " taps " + std::to_string(TapsIn(save));
        return listing + "\n--- log:\n" + testing::ShellOutput("tail -n 40 '" + one.log().string() + "'");
    }
};

struct Meeting {
    const char* what;
    bool shorterReadsAsAGame;  // else the row itself finds the shorter game's bytes
    void (*plant)(const Computer& one);
    void (*play)(NoGameDroppedTest& test);
};

void PrintTo(const Meeting& meeting, std::ostream* out) { *out << meeting.what; }

class Meetings : public NoGameDroppedTest, public ::testing::WithParamInterface<Meeting> {};

TEST_P(Meetings, EndWithEveryGameOnDiskAndTheLongestInPlay) {
    const Meeting& meeting = GetParam();
    meeting.plant(one);
    meeting.play(*this);
    if (HasFatalFailure()) return;
    if (meeting.shorterReadsAsAGame) {
        EXPECT_TRUE(Findable(kShortTaps)) << "the shorter game is kept" << Listing();
    }
    EXPECT_TRUE(Findable(kLongTaps)) << "the longer game is there" << Listing();
    EXPECT_EQ(TapsIn(one.save()), kLongTaps) << "the longer game is in play" << Listing();
    for (const fs::path& folder : {one.data / "saves" / "replaced", one.cloud / "conflicts"})
        EXPECT_LE(KeptGames::List(folder).size(), static_cast<std::size_t>(KeptGames::kNewestKept + KeptGames::kDailyKept));
}

void PlantLocal(const Computer& at, double taps, double playTime) {
    ASSERT_TRUE(testing::PlantSave(at.data, GameOf(taps, playTime)));
}
void PlantCloud(const Computer& at, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(ReplaceFileDurably(at.cloudCopy(), bytes));
}

const Meeting kMeetings[] = {
    {"a conflict copy arriving mid-play", true, [](const Computer& one) { PlantLocal(one, kShortTaps, 100); },
     [](NoGameDroppedTest& test) {
         const Computer& one = test.one;
         const auto game = one.Start(40);
         ASSERT_TRUE(WaitFor([&] { return fs::exists(one.cloudCopy()); }, 30s)) << "the first commit";
         // A sync client in German brought the other computer's longer game.
         ASSERT_TRUE(ReplaceFileDurably(one.cloud / "Dunkary (Konfliktkopie von Ann 2026-12-24).save",
                                        EncodeSaveData(GameOf(kLongTaps, 5000))));
         EXPECT_TRUE(WaitFor([&] { return TapsIn(one.save()) == kLongTaps; }, 30s)) << "the longer game went into play";
         EXPECT_TRUE(WaitFor([&] { return TapsIn(one.cloudCopy()) == kLongTaps; }, 30s)) << "and is the cloud copy";
         game->Stop();
         EXPECT_FALSE(fs::exists(one.cloud / "Dunkary (Konfliktkopie von Ann 2026-12-24).save"));
     }},
    {"two computers playing at once on one cloud folder", true,
     [](const Computer& one) { PlantLocal(one, kShortTaps, 100); },
     [](NoGameDroppedTest& test) {
         PlantLocal(test.two, kLongTaps, 1000);
         {
             const auto first = test.one.Start(16);
             const auto second = test.two.Start(16);
             ASSERT_TRUE(test.one.Ended(*first, 16) && test.two.Ended(*second, 16));
         }
         // The next start of the first goes on with the longer game.
         ASSERT_TRUE(test.one.Play(7));
     }},
    {"the start-up comparison, cloud longer", true,
     [](const Computer& one) {
         PlantLocal(one, kShortTaps, 100);
         PlantCloud(one, EncodeSaveData(GameOf(kLongTaps, 900)));
     },
     [](NoGameDroppedTest& test) { ASSERT_TRUE(test.one.Play(8)); }},
    {"the start-up comparison, local longer", true,
     [](const Computer& one) {
         PlantLocal(one, kLongTaps, 900);
         PlantCloud(one, EncodeSaveData(GameOf(kShortTaps, 100)));
     },
     [](NoGameDroppedTest& test) {
         ASSERT_TRUE(test.one.Play(8));
         EXPECT_EQ(TapsIn(test.one.cloudCopy()), kLongTaps);
     }},
    {"a sign-in during play, cloud longer", true,
     [](const Computer& one) {
         SaveData local = GameOf(kShortTaps, 100);
         local.IsNewUser = true;  // no offline earnings page over the link
         ASSERT_TRUE(testing::PlantSave(one.data, local));
         PlantCloud(one, EncodeSaveData(GameOf(kLongTaps, 900)));
         std::ofstream(one.data / "signed-out");  // the player signed out last time
     },
     [](NoGameDroppedTest& test) {
         const Computer& one = test.one;
         testing::WindowGame game(one.data);
         ASSERT_TRUE(game.Start());
         ASSERT_TRUE(WaitFor([&] { return TapsIn(one.save()) == kShortTaps; }, 30s)) << "playing offline";
         game.Click(270, 946);  // the sign-in link under the buttons
         EXPECT_TRUE(WaitFor([&] { return TapsIn(one.save()) == kLongTaps; }, 30s)) << "the cloud's longer game";
         EXPECT_EQ(game.Stop(), 0);
     }},
    {"a truncated cloud copy", false,
     [](const Computer& one) {
         PlantLocal(one, kLongTaps, 100);
         auto bytes = EncodeSaveData(GameOf(kShortTaps, 900));
         bytes.resize(bytes.size() - 40);
         PlantCloud(one, bytes);
     },
     [](NoGameDroppedTest& test) {
         const std::vector<std::uint8_t> truncated = testing::FileBytes(test.one.cloudCopy());
         ASSERT_TRUE(test.one.Play(8));
         EXPECT_EQ(TapsIn(test.one.cloudCopy()), kLongTaps);
         const auto kept = KeptGames::List(test.one.cloud / "conflicts");
         ASSERT_EQ(kept.size(), 1u) << test.Listing();
         EXPECT_EQ(testing::FileBytes(kept.front()), truncated) << "kept as it was";
     }},
    {"an older build's save", true,
     [](const Computer& one) {
         PlantCloud(one, EncodeSaveData(GameOf(kShortTaps, 10)));
         ASSERT_TRUE(ReplaceFileDurably(one.save(),
                                        testing::WithoutMember(EncodeSaveData(GameOf(kLongTaps, 900)), "prestigeChips")));
     },
     [](NoGameDroppedTest& test) {
         const std::vector<std::uint8_t> older = testing::FileBytes(test.one.save());
         ASSERT_TRUE(test.one.Play(8));
         const auto kept = KeptGames::List(test.one.data / "saves" / "replaced");
         ASSERT_EQ(kept.size(), 1u) << test.Listing();
         EXPECT_EQ(testing::FileBytes(kept.front()), older) << "its own bytes, before the upgrade";
         EXPECT_NE(testing::FileBytes(test.one.save()), older) << "upgraded";
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, Meetings, ::testing::ValuesIn(kMeetings),
                         [](const ::testing::TestParamInfo<Meeting>& test) {
                             return testing::CaseName(test.index, test.param.what);
                         });

}  // namespace
}  // namespace bakehouse
