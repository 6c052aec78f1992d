// The real launcher, offscreen, and what it leaves on disk: the cloud copy in the folder
// that --cloud-dir names, the same last save in both copies however the game is asked to
// quit, no hang on a FIFO where the save or its cloud copy should be, and two devices
// (data folders) passing progress to each other through one cloud folder.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform.hpp"
#include "state/durable_file.hpp"
#include "state/save_codec.hpp"
#include "state/serialization_manager.hpp"
#include "support/sample_record.hpp"
#include "support/save_bytes.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

using testing::ReadSave;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const fs::path Launcher = fs::path(BAKEHOUSE_BINARY_DIR) / "bakehouse";

std::string FileText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whole seconds of the system's clock, as the game stamps its saves.
long long UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Polls the save of the game on `device` until it satisfies `wanted`: the save, or null
// when a generous bound passed first.
template <typename Wanted>
std::shared_ptr<SaveData> WaitForSave(const fs::path& device, Wanted wanted, std::chrono::seconds limit = 60s) {
    for (const auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(50ms))
        if (auto save = ReadSave(device / "saves" / "Save.save"); save && wanted(*save)) return save;
    return nullptr;
}

// The game as a child process, offscreen and silent; killed outright if a test leaves it
// running.
class Game {
public:
    Game(const fs::path& data, const fs::path& cloud, std::vector<std::string> more = {}) : log_(data / "bakehouse.log") {
        std::vector<std::string> arguments{Launcher.string(), "--data-dir", data.string(), "--cloud-dir",
                                           cloud.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
        for (const char* kept : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "HOME", "TMPDIR"})
            if (const char* value = getenv(kept)) environment.push_back(std::string(kept) + "=" + value);
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Polls the game's log for `line`, for at most `limit`.
    bool Logged(const std::string& line, std::chrono::milliseconds limit = 60s) const {
        for (const auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(50ms))
            if (FileText(log_).find(line) != std::string::npos) return true;
        return false;
    }
    // Waits at most `limit` for the game to end: its exit status, or -1 if it is still
    // running (it is then killed).
    int Ended(std::chrono::milliseconds limit) {
        for (const auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(20ms)) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return -1;
    }
    void Signal(int signal) const { kill(pid_, signal); }
    std::string Log() const { return FileText(log_); }

private:
    pid_t pid_ = 0;
    fs::path log_;
};

struct LauncherSaveTest : ::testing::Test {
    const testing::TempFolder scratch;
    const fs::path data = scratch.path() / "data";
    const fs::path cloud = scratch.path() / "synced" / "bakehouse";

    void ExpectBothCopiesHoldTheLastSave(const Game& game) const {
        const auto local = ReadSave(data / "saves" / "Save.save");
        const auto copy = ReadSave(cloud / "Dunkary.save");
        ASSERT_NE(local, nullptr) << game.Log();
        ASSERT_NE(copy, nullptr) << game.Log();
        EXPECT_NE(local->LastSavedTime, 0);
        EXPECT_EQ(copy->LastSavedTime, local->LastSavedTime) << game.Log();
        EXPECT_EQ(copy->playTimeLocal, local->playTimeLocal);
        EXPECT_FALSE(fs::exists(data / "cloud")) << "the cloud copy goes only where --cloud-dir says";
    }
};

TEST_F(LauncherSaveTest, WhenTheRunEndsTheCloudCopyInTheNamedFolderHoldsTheLastSave) {
    // Quits at 3.5 s, between the autosaves at 0 and 5 s: only the quit's own save holds it.
    Game game(data, cloud, {"--run-for", "3.5"});
    ASSERT_EQ(game.Ended(60s), 0) << game.Log();
    EXPECT_NE(game.Log().find("cloud folder " + cloud.string()), std::string::npos) << game.Log();
    ExpectBothCopiesHoldTheLastSave(game);
}

class QuitSignalTest : public LauncherSaveTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuitSignalTest, SavesBothCopiesAndEndsNormally) {
    Game game(data, cloud);
    // The new game's file carries no save time until the first autosave, at 5 s.
    const auto autosaved = [&] { return WaitForSave(data, [](const SaveData& save) { return save.LastSavedTime != 0; }); };
    const std::shared_ptr<SaveData> first = autosaved();
    ASSERT_NE(first, nullptr) << game.Log();
    // Save times are whole seconds: once the clock has passed the autosave's, only the
    // quit's own commit can bring the cloud copy level with the local file.
    const auto clockPassed = [&] { return UnixSeconds() > first->LastSavedTime; };
    for (const auto end = Clock::now() + 60s; !clockPassed() && Clock::now() < end;) std::this_thread::sleep_for(20ms);
    game.Signal(GetParam());
    ASSERT_EQ(game.Ended(60s), 0) << game.Log();
    ExpectBothCopiesHoldTheLastSave(game);
    const auto last = ReadSave(data / "saves" / "Save.save");
    ASSERT_NE(last, nullptr);
    EXPECT_GT(last->LastSavedTime, first->LastSavedTime) << "the quit saved";
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& test) {
                             return std::string(test.param == SIGTERM ? "Term" : test.param == SIGINT ? "Interrupt"
                                                                                                      : "HangUp");
                         });

// The game starts (a FIFO with no writer would hold a blocking open for ever), and a
// termination ends it within a bound.
void ExpectToStartAndEndOnTermination(Game& game) {
    EXPECT_TRUE(game.Logged("InitializeGame() ended.")) << game.Log();
    game.Signal(SIGTERM);
    const int status = game.Ended(15s);
    ASSERT_NE(status, -1) << "still running 15 s after SIGTERM; killed\n" << game.Log();
    EXPECT_EQ(status, 0) << game.Log();
}

TEST_F(LauncherSaveTest, AFifoWhereTheSaveShouldBeNeitherHangsTheStartNorHoldsOffATermination) {
    fs::create_directories(data / "saves");
    ASSERT_EQ(::mkfifo((data / "saves" / "Save.save").c_str(), 0644), 0);
    Game game(data, cloud);
    ExpectToStartAndEndOnTermination(game);
    EXPECT_NE(game.Log().find("is not a save"), std::string::npos) << game.Log();
    struct stat kept {};
    ASSERT_EQ(::lstat((data / "saves" / "Save.not-a-save-1.save").c_str(), &kept), 0);
    EXPECT_TRUE(S_ISFIFO(kept.st_mode));
    EXPECT_NE(ReadSave(data / "saves" / "Save.save"), nullptr) << "a new game is saved in its place";
}

TEST_F(LauncherSaveTest, AFifoWhereTheCloudCopyShouldBeNeitherHangsTheStartNorHoldsOffATermination) {
    fs::create_directories(cloud);
    ASSERT_EQ(::mkfifo((cloud / "Dunkary.save").c_str(), 0644), 0);
    Game game(data, cloud);
    ExpectToStartAndEndOnTermination(game);
    EXPECT_NE(game.Log().find("is not a regular file"), std::string::npos) << game.Log();
    EXPECT_NE(ReadSave(cloud / "Dunkary.save"), nullptr) << "the quit's commit puts a cloud copy in its place";
}

TEST_F(LauncherSaveTest, TwoDevicesSharingOneCloudFolderPlayOnWhereTheOtherLeftOff) {
    const fs::path phone = scratch.path() / "phone";
    const fs::path tablet = scratch.path() / "tablet";
    auto played = testing::PlayedRecord(1);
    played->NumberOfShare = 17;
    played->playTimeLocal = 1000;
    ASSERT_TRUE(testing::PlantSave(phone, *played));
    const auto stop = [](Game& game) {
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Ended(60s), 0) << game.Log();
    };

    std::shared_ptr<SaveData> phoneFirst;
    {
        Game game(phone, cloud);
        ASSERT_TRUE(game.Logged("InitializeGame() ended.", 60s)) << game.Log();
        stop(game);
        phoneFirst = ReadSave(phone / "saves" / "Save.save");
        ASSERT_NE(phoneFirst, nullptr);
        ASSERT_TRUE(ReadSave(cloud / "Dunkary.save")) << "the quit left a cloud copy";
    }

    // A new game on the tablet goes on with the phone's bakery, and is stopped once it has
    // played ten seconds past the phone.
    std::shared_ptr<SaveData> tabletFirst;
    {
        Game game(tablet, cloud);
        const auto ahead = WaitForSave(tablet, [&](const SaveData& save) {
            return save.playTimeLocal >= phoneFirst->playTimeLocal + 10;
        });
        EXPECT_NE(ahead, nullptr) << "the tablet's save never came ten seconds past the phone's\n" << game.Log();
        stop(game);
        tabletFirst = ReadSave(tablet / "saves" / "Save.save");
        ASSERT_NE(tabletFirst, nullptr);
        ASSERT_NE(ahead, nullptr);
    }
    EXPECT_EQ(tabletFirst->NumberOfShare, 17) << "the phone's game goes on on the tablet";

    // Back on the phone, which still holds its own older save: it takes the tablet's, and
    // is stopped at its first save. A phone that kept its own would by then have played at
    // most the five seconds to its first autosave past its own, short of the tablet's ten.
    const fs::path phoneSave = phone / "saves" / "Save.save";
    const fs::file_time_type before = fs::last_write_time(phoneSave);
    Game game(phone, cloud);
    bool saved = false;
    for (const auto end = Clock::now() + 60s; !saved && Clock::now() < end; std::this_thread::sleep_for(20ms)) {
        std::error_code missing;
        saved = fs::last_write_time(phoneSave, missing) != before && !missing;
    }
    EXPECT_TRUE(saved) << game.Log();
    stop(game);
    const auto phoneAgain = ReadSave(phone / "saves" / "Save.save");
    ASSERT_NE(phoneAgain, nullptr);
    EXPECT_GE(phoneAgain->playTimeLocal, tabletFirst->playTimeLocal)
        << "the tablet's play comes back to the phone: " << phoneAgain->playTimeLocal << " s";
    EXPECT_EQ(phoneAgain->NumberOfShare, 17);
}

}  // namespace
}  // namespace bakehouse
