// Two computers whose cloud folders a real Syncthing keeps in step, each running the real
// game offscreen: a game goes on from one computer to the other, and when both played
// while apart, the next start keeps the longer game and puts the other in "conflicts".
// Both Syncthing instances listen on loopback only, with the GUI, discovery, relays, NAT
// traversal, usage reports and upgrades off. Skipped where Syncthing is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "state/kept_games.hpp"
#include "support/file_text.hpp"
#include "support/launched_game.hpp"
#include "support/sample_record.hpp"
#include "support/save_bytes.hpp"
#include "support/syncthing_pair.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TextOf;
using testing::WaitFor;

// The play time of the saved game at `path`, or -1 when there is none that reads.
double PlayTime(const fs::path& path) {
    const auto record = testing::ReadSave(path);
    return record ? record->playTimeLocal : -1;
}

// Every file the sync carries, by its path in the folder, with its content; Syncthing's
// own folder marker and kept versions are left out.
std::map<std::string, std::string> Replicated(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name == ".stfolder" || name == ".stversions") {
            entry.disable_recursion_pending();
            continue;
        }
        if (entry->is_regular_file()) files[fs::relative(entry->path(), folder).string()] = TextOf(entry->path());
    }
    return files;
}

// Whether Syncthing left a conflict copy of the saved game beside it.
bool HasConflictCopy(const std::map<std::string, std::string>& files) {
    for (const auto& [name, content] : files)
        if (name.starts_with("Dunkary.sync-conflict-") && name.ends_with(".save")) return true;
    return false;
}

// What reached the folder from the other computer, kept versions included, is whole:
// no temporary file, every save reads as a game, every description is one.
void ExpectOnlyWholeFiles(const fs::path& folder, const std::string& step) {
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name == ".stfolder") {
            entry.disable_recursion_pending();
            continue;
        }
        EXPECT_FALSE(name.ends_with(".tmp") || name.starts_with(".syncthing.")) << step << ": " << entry->path();
        if (name.ends_with(".save")) {
            EXPECT_GE(PlayTime(entry->path()), 0) << step << ": " << entry->path();
        } else if (name.ends_with(".description")) {
            EXPECT_TRUE(TextOf(entry->path()).starts_with("Last save : ")) << step << ": " << entry->path();
        }
    }
}

// One computer: the game's data folder and the cloud folder its Syncthing shares.
struct Computer : testing::Computer {
    Computer(const fs::path& root, const std::string& label)
        : testing::Computer{root / ("data-" + label), root / ("cloud-" + label)} {}

    double LocalPlayTime() const { return PlayTime(save()); }
    double CloudPlayTime() const { return PlayTime(cloudCopy()); }
};

class TwoComputersTest : public ::testing::Test {
protected:
    testing::TempFolder root;
    Computer a{root.path(), "a"};
    Computer b{root.path(), "b"};
    testing::SyncthingPair syncthing{root.path(), a.cloud, b.cloud};

    void SetUp() override {
        if (!testing::Installed("syncthing"))
            GTEST_SKIP() << "needs Syncthing (Debian package syncthing), which is not installed here";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(syncthing.Connect()) << syncthing.Logs();
    }

    // Waits until both cloud folders hold the same files, and `also` holds of them.
    template <typename Also>
    bool InStep(Also also, std::chrono::seconds limit = 60s) {
        return WaitFor(
            [&] {
                const auto files = Replicated(a.cloud);
                return files == Replicated(b.cloud) && also(files);
            },
            limit);
    }
    std::string Logs() const { return syncthing.Logs(); }
};

TEST_F(TwoComputersTest, TheGameGoesOnAcrossComputersAndTheLongerGameWinsAConflict) {
    // A plays a game of an hour on and quits; Syncthing carries the cloud copy to B.
    ASSERT_TRUE(testing::PlantSave(a.data, *testing::PlayedRecord(1)));
    ASSERT_TRUE(a.Play(14)) << TextOf(a.log());
    const double firstGame = a.CloudPlayTime();
    ASSERT_GT(firstGame, 0) << "the game committed its cloud copy";
    ASSERT_TRUE(InStep([](const auto& files) { return files.contains("Dunkary.save"); })) << Logs();
    ExpectOnlyWholeFiles(b.cloud, "after the first game");

    // B starts from nothing and goes on with A's game: play time never runs ahead of the
    // clock, so a new game of seconds could not have A's hour.
    ASSERT_TRUE(b.Play(7)) << TextOf(b.log());
    EXPECT_GE(b.LocalPlayTime(), firstGame) << "B continued A's game rather than starting a new one";
    ASSERT_TRUE(InStep([&](const auto&) { return a.CloudPlayTime() == b.CloudPlayTime(); })) << Logs();
    ExpectOnlyWholeFiles(a.cloud, "after B went on");

    // Both play at once while B's Syncthing is off, as on a laptop away from home. A
    // is in play first and plays longer, B quits last: Syncthing, which keeps the newest
    // file, then keeps the shorter game as the saved game. (A busy machine may turn that
    // around; the test reads what each game wrote.)
    syncthing.b.Stop();
    {
        const auto gameA = a.Start(12);
        ASSERT_TRUE(WaitFor([&] { return TextOf(a.log()).find("InitializeGame() ended.") != std::string::npos; },
                            60s))
            << "A's game is in play before B's starts";
        const auto gameB = b.Start(10);
        ASSERT_TRUE(gameA->Wait(90s) && gameB->Wait(90s)) << "both games quit in time";
    }
    const double longer = std::max(a.CloudPlayTime(), b.CloudPlayTime());
    const double shorter = std::min(a.CloudPlayTime(), b.CloudPlayTime());
    ASSERT_LT(shorter, longer) << "the two games went apart";
    Computer& shorterSide = a.CloudPlayTime() == shorter ? a : b;
    const std::string shorterDescription = TextOf(shorterSide.cloud / "Dunkary.description");
    const auto shorterGame = testing::ReadSave(shorterSide.cloud / "Dunkary.save");
    ASSERT_TRUE(shorterGame);
    const bool descriptionsDiffer = TextOf(a.cloud / "Dunkary.description") != TextOf(b.cloud / "Dunkary.description");

    // Back together, Syncthing finds both changed and keeps one beside the other (the
    // descriptions too, unless both games wrote theirs in the same second).
    syncthing.b.Start();
    ASSERT_TRUE(InStep([&](const auto& files) {
        const bool describedToo = std::any_of(files.begin(), files.end(), [](const auto& file) {
            return file.first.starts_with("Dunkary.sync-conflict-") && file.first.ends_with(".description");
        });
        return HasConflictCopy(files) && (describedToo || !descriptionsDiffer);
    })) << "Syncthing made a conflict copy"
        << Logs();
    ExpectOnlyWholeFiles(a.cloud, "after the conflict");
    ExpectOnlyWholeFiles(b.cloud, "after the conflict");
    ::testing::Test::RecordProperty("syncthing_kept_the_shorter_game", b.CloudPlayTime() == shorter ? 1 : 0);

    // The next start, on B, keeps the longer game and moves the copies into conflicts.
    ASSERT_TRUE(b.Play(6)) << TextOf(b.log());
    EXPECT_GE(b.LocalPlayTime(), longer) << "B went on with the longer game";
    ASSERT_TRUE(InStep([](const auto& files) { return !HasConflictCopy(files); })) << Logs();
    EXPECT_GE(a.CloudPlayTime(), longer);
    std::vector<double> kept;
    std::vector<std::string> keptDescriptions;
    for (const auto& [name, content] : Replicated(a.cloud)) {
        if (!name.starts_with("conflicts/")) continue;
        if (name.ends_with(".save")) kept.push_back(PlayTime(a.cloud / name));
        if (name.ends_with(".description")) keptDescriptions.push_back(content);
    }
    // The shorter game is kept in conflicts on both computers, with its description; so
    // is Syncthing's copy of the longer game, when that was the copy. Only a shorter game
    // that the longer one simply played on from (both went on from the same save and
    // neither was tapped) holds nothing the game in play lacks, and needs no copy.
    const auto inPlay = testing::ReadSave(b.save());
    ASSERT_TRUE(inPlay);
    const bool shorterKept = std::find(kept.begin(), kept.end(), shorter) != kept.end();
    EXPECT_TRUE(shorterKept || KeptGames::PlaysOnFrom(*inPlay, *shorterGame)) << "the shorter game is lost";
    for (const double play : kept) EXPECT_TRUE(play == shorter || play == longer) << play;
    if (descriptionsDiffer && shorterKept) {
        EXPECT_NE(std::find(keptDescriptions.begin(), keptDescriptions.end(), shorterDescription),
                  keptDescriptions.end());
    }
    ExpectOnlyWholeFiles(a.cloud, "after the conflict was settled");
    ExpectOnlyWholeFiles(b.cloud, "after the conflict was settled");
}

}  // namespace
}  // namespace bakehouse
