// Two computers whose cloud folders a real Syncthing keeps in step, each running the real
// game offscreen: a game goes on from one computer to the other, and when both played
// while apart, the next start keeps the longer game and puts the other in "conflicts".
// Both Syncthing instances listen on loopback only, with the GUI, discovery, relays, NAT
// traversal, usage reports and upgrades off. Skipped where Syncthing is not installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "state/kept_games.hpp"
#include "support/child_process.hpp"
#include "support/sample_record.hpp"
#include "support/save_bytes.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Process;
using testing::WaitFor;

const fs::path Launcher = fs::path(BAKEHOUSE_BINARY_DIR) / "bakehouse";

std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The first line a command prints.
std::string FirstLine(const std::string& command) {
    std::string line;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        if (fgets(buffer, sizeof buffer, pipe)) line = buffer;
        pclose(pipe);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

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
        if (entry->is_regular_file()) files[fs::relative(entry->path(), folder).string()] = Text(entry->path());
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
            EXPECT_TRUE(Text(entry->path()).starts_with("Last save : ")) << step << ": " << entry->path();
        }
    }
}

// One computer: its Syncthing (home folder, device ID, the port it chose to listen on),
// the folder it shares, and the game's data folder.
struct Computer {
    std::string label;
    fs::path home, cloud, data, syncthingLog;
    std::string id;
    int port = 0;
    std::unique_ptr<Process> syncthing;

    Computer(const fs::path& root, std::string name) : label(std::move(name)) {
        home = root / ("syncthing-" + label);
        cloud = root / ("cloud-" + label);
        data = root / ("data-" + label);
        syncthingLog = root / ("syncthing-" + label + ".log");
        fs::create_directories(cloud / ".stfolder");
    }

    bool Generate() {
        const std::string at = "--home='" + home.string() + "'";
        if (std::system(("syncthing generate " + at + " --no-default-folder --skip-port-probing >>'" +
                         syncthingLog.string() + "' 2>&1")
                            .c_str()) != 0)
            return false;
        id = FirstLine("syncthing serve " + at + " --device-id 2>/dev/null");
        return !id.empty();
    }

    // One folder shared with `other`, rescanned every second; what a change from the
    // other side replaces is kept in .stversions, so the test can see everything that came.
    // Syncthing listens on a port the system picks (no other program can hold it); a
    // computer whose port is not known yet is dialled by the other, never the other way.
    void Configure(const Computer& other) const {
        const auto device = [](const Computer& computer) {
            const std::string address =
                computer.port > 0 ? "tcp://127.0.0.1:" + std::to_string(computer.port) : std::string("dynamic");
            return "<device id=\"" + computer.id + "\" name=\"" + computer.label +
                   "\" compression=\"metadata\"><address>" + address + "</address></device>\n";
        };
        std::ofstream(home / "config.xml")
            << "<configuration version=\"36\">\n"
               "<folder id=\"bakehouse\" label=\"Bakehouse\" path=\""
            << cloud.string()
            << "\" type=\"sendreceive\" rescanIntervalS=\"1\" fsWatcherEnabled=\"false\">\n"
               "<device id=\""
            << id << "\"></device><device id=\"" << other.id
            << "\"></device>\n"
               "<versioning type=\"trashcan\"><param key=\"cleanoutDays\" val=\"0\"></param>"
               "<cleanupIntervalS>3600</cleanupIntervalS><fsPath></fsPath><fsType>basic</fsType></versioning>\n"
               "<maxConflicts>10</maxConflicts><markerName>.stfolder</markerName>\n"
               "</folder>\n"
            << device(*this) << device(other)
            << "<gui enabled=\"false\"></gui>\n"
               "<options>\n"
               "<listenAddress>tcp://127.0.0.1:0</listenAddress>\n"
               "<globalAnnounceEnabled>false</globalAnnounceEnabled>\n"
               "<localAnnounceEnabled>false</localAnnounceEnabled>\n"
               "<relaysEnabled>false</relaysEnabled>\n"
               "<natEnabled>false</natEnabled>\n"
               "<stunKeepaliveStartS>0</stunKeepaliveStartS>\n"
               "<announceLANAddresses>false</announceLANAddresses>\n"
               "<urAccepted>-1</urAccepted>\n"
               "<crashReportingEnabled>false</crashReportingEnabled>\n"
               "<autoUpgradeIntervalH>0</autoUpgradeIntervalH>\n"
               "<startBrowser>false</startBrowser>\n"
               "<setLowPriority>false</setLowPriority>\n"
               "<reconnectionIntervalS>1</reconnectionIntervalS>\n"
               "<keepTemporariesH>24</keepTemporariesH>\n"
               "</options>\n"
               "</configuration>\n";
    }

    // Without its monitor (STMONITORED), Syncthing is one process, the test's own child,
    // which dies with the test process whatever ends that.
    void StartSyncthing() {
        syncthing = std::make_unique<Process>(
            std::vector<std::string>{"env", "STMONITORED=yes", "syncthing", "serve", "--home=" + home.string(), "--no-browser", "--no-restart",
                                     "--no-upgrade"},
            -1, syncthingLog);
    }
    void StopSyncthing() { syncthing.reset(); }
    // The port this computer's Syncthing listens on, from its log: false when it never said.
    bool ReadPort() {
        const std::string starting = "TCP listener (127.0.0.1:";
        return WaitFor(
            [&] {
                const std::string log = Text(syncthingLog);
                const std::size_t at = log.rfind(starting);
                if (at == std::string::npos) return false;
                port = std::atoi(log.c_str() + at + starting.size());
                return port > 0;
            },
            60s);
    }

    std::unique_ptr<Process> StartGame(double seconds) const {
        return std::make_unique<Process>(
            std::vector<std::string>{Launcher.string(), "--data-dir", data.string(), "--cloud-dir", cloud.string(),
                                     "--run-for", std::to_string(seconds)},
            -1, data.parent_path() / ("game-" + label + ".log"));
    }
    // Plays for `seconds` and quits; false when the game did not end well in time.
    bool Play(double seconds) const {
        const auto status = StartGame(seconds)->Wait(std::chrono::seconds(static_cast<int>(seconds) + 60));
        return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    }

    double LocalPlayTime() const { return PlayTime(data / "saves" / "Save.save"); }
    double CloudPlayTime() const { return PlayTime(cloud / "Dunkary.save"); }
};

class TwoComputersTest : public ::testing::Test {
protected:
    testing::TempFolder root;
    Computer a{root.path(), "a"};
    Computer b{root.path(), "b"};

    void SetUp() override {
        if (!testing::Installed("syncthing"))
            GTEST_SKIP() << "needs Syncthing (Debian package syncthing), which is not installed here";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(a.Generate() && b.Generate()) << Text(a.syncthingLog) << Text(b.syncthingLog);
        // A listens first; B, told where, dials it.
        a.Configure(b);
        a.StartSyncthing();
        ASSERT_TRUE(a.ReadPort()) << Text(a.syncthingLog);
        b.Configure(a);
        b.StartSyncthing();
        ASSERT_TRUE(a.syncthing->running() && b.syncthing->running());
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
    std::string Logs() const {
        return "\n--- Syncthing a:\n" + Text(a.syncthingLog) + "\n--- Syncthing b:\n" + Text(b.syncthingLog);
    }
};

TEST_F(TwoComputersTest, TheGameGoesOnAcrossComputersAndTheLongerGameWinsAConflict) {
    // A plays a game of an hour on and quits; Syncthing carries the cloud copy to B.
    ASSERT_TRUE(testing::PlantSave(a.data, *testing::PlayedRecord(1)));
    ASSERT_TRUE(a.Play(14)) << Text(a.data / "bakehouse.log");
    const double firstGame = a.CloudPlayTime();
    ASSERT_GT(firstGame, 0) << "the game committed its cloud copy";
    ASSERT_TRUE(InStep([](const auto& files) { return files.contains("Dunkary.save"); })) << Logs();
    ExpectOnlyWholeFiles(b.cloud, "after the first game");

    // B starts from nothing and goes on with A's game: play time never runs ahead of the
    // clock, so a new game of seconds could not have A's hour.
    ASSERT_TRUE(b.Play(7)) << Text(b.data / "bakehouse.log");
    EXPECT_GE(b.LocalPlayTime(), firstGame) << "B continued A's game rather than starting a new one";
    ASSERT_TRUE(InStep([&](const auto&) { return a.CloudPlayTime() == b.CloudPlayTime(); })) << Logs();
    ExpectOnlyWholeFiles(a.cloud, "after B went on");

    // Both play at once while B's Syncthing is off, as on a laptop away from home. A
    // is in play first and plays longer, B quits last: Syncthing, which keeps the newest
    // file, then keeps the shorter game as the saved game. (A busy machine may turn that
    // around; the test reads what each game wrote.)
    b.StopSyncthing();
    {
        const auto gameA = a.StartGame(12);
        ASSERT_TRUE(WaitFor([&] { return Text(a.data / "bakehouse.log").find("InitializeGame() ended.") != std::string::npos; },
                            60s))
            << "A's game is in play before B's starts";
        const auto gameB = b.StartGame(10);
        ASSERT_TRUE(gameA->Wait(90s) && gameB->Wait(90s)) << "both games quit in time";
    }
    const double longer = std::max(a.CloudPlayTime(), b.CloudPlayTime());
    const double shorter = std::min(a.CloudPlayTime(), b.CloudPlayTime());
    ASSERT_LT(shorter, longer) << "the two games went apart";
    Computer& shorterSide = a.CloudPlayTime() == shorter ? a : b;
    const std::string shorterDescription = Text(shorterSide.cloud / "Dunkary.description");
    const auto shorterGame = testing::ReadSave(shorterSide.cloud / "Dunkary.save");
    ASSERT_TRUE(shorterGame);
    const bool descriptionsDiffer = Text(a.cloud / "Dunkary.description") != Text(b.cloud / "Dunkary.description");

    // Back together, Syncthing finds both changed and keeps one beside the other (the
    // descriptions too, unless both games wrote theirs in the same second).
    b.StartSyncthing();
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
    ASSERT_TRUE(b.Play(6)) << Text(b.data / "bakehouse.log");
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
    const auto inPlay = testing::ReadSave(b.data / "saves" / "Save.save");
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
