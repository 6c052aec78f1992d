// Two computers whose cloud folders a real Syncthing keeps in step, both running the real
// game at the same time on games of their own: while both play, every autosave of each
// meets the other's, and Syncthing makes conflict copies. Afterwards both games are on
// disk, the longer is in play on both computers at their next start, and the folders of
// kept games hold no more than their bound. Skipped where Syncthing is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "state/kept_games.hpp"
#include "support/file_text.hpp"
#include "support/launched_game.hpp"
#include "support/syncthing_pair.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TapsIn;
using testing::TextOf;
using testing::WaitFor;

constexpr double kShorterTaps = 111;
constexpr double kLongerTaps = 222;
// Long enough for a dozen autosaves on each computer, short enough for the test budget.
constexpr double kPlaySeconds = 45;

// The saves Syncthing carries between the folders, with their taps; its own files left out.
std::vector<std::pair<std::string, double>> SyncedSaves(const fs::path& folder) {
    std::vector<std::pair<std::string, double>> saves;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with(".st") || name.starts_with(".syncthing.")) {
            entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_regular_file() && name.ends_with(".save"))
            saves.emplace_back(fs::relative(entry->path(), folder).string(), TapsIn(entry->path()));
    }
    std::sort(saves.begin(), saves.end());
    return saves;
}

class TwoComputersAtOnceTest : public ::testing::Test {
protected:
    testing::TempFolder root;
    testing::Computer a{root.path() / "data-a", root.path() / "cloud-a"};
    testing::Computer b{root.path() / "data-b", root.path() / "cloud-b"};
    testing::SyncthingPair syncthing{root.path(), a.cloud, b.cloud};

    void SetUp() override {
        if (!testing::Installed("syncthing")) GTEST_SKIP() << "needs Syncthing (Debian package syncthing)";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(syncthing.Connect()) << Logs();
    }

    bool InStep(std::chrono::seconds limit = 60s) {
        return WaitFor([&] { return !SyncedSaves(a.cloud).empty() && SyncedSaves(a.cloud) == SyncedSaves(b.cloud); },
                       limit);
    }
    bool Findable(double taps) const {
        for (const fs::path& folder : {a.data / "saves", a.data / "saves" / "replaced", b.data / "saves",
                                       b.data / "saves" / "replaced", a.cloud, a.cloud / "conflicts", b.cloud,
                                       b.cloud / "conflicts"}) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder, error))
                if (entry.path().extension() == ".save" && TapsIn(entry.path()) == taps) return true;
        }
        return false;
    }
    std::string Logs() const {
        std::string listing = "\n--- cloud a:";
        for (const auto& [name, taps] : SyncedSaves(a.cloud)) listing += "\n  " + name + " taps " + std::to_string(taps);
        return listing + "\n--- game a:\n" + TextOf(a.log()) + "\n--- game b:\n" + TextOf(b.log()) + syncthing.Logs();
    }
};

TEST_F(TwoComputersAtOnceTest, BothGamesAreKeptAndTheLongerIsInPlayOnBoth) {
    ASSERT_TRUE(testing::PlantSave(a.data, testing::GameOf(kShorterTaps, 100)));
    ASSERT_TRUE(testing::PlantSave(b.data, testing::GameOf(kLongerTaps, 2000)));
    {
        const auto gameA = a.Start(kPlaySeconds);
        const auto gameB = b.Start(kPlaySeconds);
        ASSERT_TRUE(a.Ended(*gameA, kPlaySeconds) && b.Ended(*gameB, kPlaySeconds)) << Logs();
    }
    ASSERT_TRUE(InStep()) << Logs();

    // The next start of each goes on with the longer game.
    ASSERT_TRUE(a.Play(7)) << Logs();
    ASSERT_TRUE(InStep()) << Logs();
    ASSERT_TRUE(b.Play(7)) << Logs();
    EXPECT_EQ(TapsIn(a.save()), kLongerTaps) << Logs();
    EXPECT_EQ(TapsIn(b.save()), kLongerTaps) << Logs();
    EXPECT_TRUE(Findable(kShorterTaps)) << "the shorter game is kept" << Logs();
    const std::size_t bound = KeptGames::kNewestKept + KeptGames::kDailyKept;
    for (const fs::path& folder : {a.cloud / "conflicts", b.cloud / "conflicts", a.data / "saves" / "replaced",
                                   b.data / "saves" / "replaced"})
        EXPECT_LE(KeptGames::List(folder).size(), bound) << folder;
    ::testing::Test::RecordProperty("kept_in_conflicts", static_cast<int>(KeptGames::List(a.cloud / "conflicts").size()));
}

}  // namespace
}  // namespace bakehouse
