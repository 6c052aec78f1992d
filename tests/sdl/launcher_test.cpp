// The launcher as a player (or CI) starts it: headless, for a while, then a normal quit.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform.hpp"
#include "state/save_codec.hpp"
#include "state/save_data.hpp"
#include "state/serialization_manager.hpp"
#include "support/child_process.hpp"
#include "support/file_text.hpp"
#include "support/save_bytes.hpp"
#include "support/temp_folder.hpp"
#include "support/kept_games.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path Launcher = fs::path(BAKEHOUSE_BINARY_DIR) / "bakehouse";

struct Outcome {
    int status;
    std::string output;
};

// Starts the launcher with no display and `environment` set (env's own options such as
// "-u NAME" first).
Outcome Launch(const std::string& environment, const std::string& arguments, const fs::path& folder,
               const fs::path& program = Launcher) {
    const fs::path output = folder / "output.txt";
    // Silent unless `environment` names another sound driver.
    const std::string sound = environment.find("SDL_AUDIODRIVER=") == std::string::npos ? " SDL_AUDIODRIVER=dummy" : "";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + environment + sound + " '" +
                                program.string() + "' " + arguments + " >'" + output.string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

// Starts the launcher in the background, offscreen and silent, its output into `output`.
pid_t StartLauncher(const std::vector<std::string>& arguments, const fs::path& output) {
    const pid_t game = fork();
    if (game != 0) return game;
    std::vector<char*> argv{const_cast<char*>("bakehouse")};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (!freopen(output.c_str(), "w", stdout) || dup2(STDOUT_FILENO, STDERR_FILENO) < 0) _exit(126);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execv(Launcher.c_str(), argv.data());
    _exit(127);
}

using bakehouse::testing::Occurrences;
using bakehouse::testing::TextOf;

// Every file under the saves folder with its bytes.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> SavesFolder(const fs::path& saves) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    for (const auto& entry : fs::recursive_directory_iterator(saves))
        if (entry.is_regular_file())
            files.emplace_back(fs::relative(entry.path(), saves).string(), bakehouse::testing::FileBytes(entry.path()));
    std::sort(files.begin(), files.end());
    return files;
}

struct LauncherTest : ::testing::Test {
    // Its own folder, so runs of the suite side by side never share a file.
    const bakehouse::testing::TempFolder scratch;
    const fs::path folder = scratch.path();
};

TEST_F(LauncherTest, RunsHeadlessForTwoSecondsAndLeavesAScreenshotOfTheAskedSize) {
    const fs::path shot = folder / "shots" / "loading.png";
    const fs::path data = folder / "data";
    const Outcome run = Launch(
        "SDL_VIDEODRIVER=offscreen",
        "--window 360x640 --run-for 2 --data-dir '" + data.string() + "' --screenshot '" + shot.string() + "'", folder);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(data / "bakehouse.log")) << "the data folder is the one asked for";

    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 360);
    EXPECT_EQ(image->h, 640);
    // Not blank: a drawn screen has many colours (a cleared one has one).
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image->h; y += 2) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; x += 2) colours.insert(row[x]);
    }
    SDL_FreeSurface(image);
    EXPECT_GT(colours.size(), 200u);
}

TEST_F(LauncherTest, WithoutADisplayItSaysWhatToDoUnlessAScreenshotIsAskedFor) {
    const std::string data = "--data-dir '" + (folder / "data").string() + "'";
    const Outcome refused = Launch("", data, folder);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("No display to show the game on"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("--screenshot FILE or SDL_VIDEODRIVER=offscreen"), std::string::npos);

    const Outcome shot =
        Launch("", data + " --run-for 0.5 --screenshot '" + (folder / "shot.png").string() + "'", folder);
    EXPECT_EQ(shot.status, 0) << shot.output;
    EXPECT_TRUE(fs::exists(folder / "shot.png"));
}

TEST_F(LauncherTest, OffscreenByRequestRunsWithoutAScreenshot) {
    const Outcome run =
        Launch("SDL_VIDEODRIVER=offscreen", "--run-for 0.5 --data-dir '" + (folder / "data").string() + "'", folder);
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(LauncherTest, HelpVersionAndBadOptions) {
    const Outcome help = Launch("", "--help", folder);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--cloud-dir DIR"), std::string::npos);
    const Outcome version = Launch("", "--version", folder);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("bakehouse ", 0), 0u) << version.output;
    const Outcome bad = Launch("", "--window huge", folder);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("--window wants WIDTHxHEIGHT"), std::string::npos) << bad.output;
}

// The program finds its pictures from where it is, not from where it was built or started:
// a copy without them beside it says so and stops, instead of showing a game without sprites.
TEST_F(LauncherTest, WithoutItsPicturesItSaysSoAndStops) {
    const fs::path lonely = folder / "bin" / "bakehouse";
    fs::create_directories(lonely.parent_path());
    fs::copy_file(Launcher, lonely);
    const Outcome run = Launch("SDL_VIDEODRIVER=offscreen",
                               "--run-for 0.5 --data-dir '" + (folder / "data").string() + "'", folder, lonely);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("The game's pictures are missing"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find((folder / "share" / "bakehouse").string()), std::string::npos)
        << "names where it looked: " << run.output;
}

TEST_F(LauncherTest, WithoutAHomeItAsksForADataFolderAndAMissingTmpdirIsNoMatter) {
    const Outcome homeless =
        Launch("-u HOME -u XDG_DATA_HOME SDL_VIDEODRIVER=offscreen", "--run-for 0.5", folder);
    EXPECT_EQ(homeless.status, 1);
    EXPECT_NE(homeless.output.find("start the game with --data-dir FOLDER"), std::string::npos) << homeless.output;

    const Outcome noTmp = Launch("SDL_VIDEODRIVER=offscreen TMPDIR='" + (folder / "missing").string() + "'",
                                 "--run-for 0.5 --data-dir '" + (folder / "data").string() + "'", folder);
    EXPECT_EQ(noTmp.status, 0) << noTmp.output;
}

// A player's files by the XDG base directories: an earlier version's settings.ini and log in
// the data folder move to their own places at the first start, and only then.
TEST_F(LauncherTest, SettingsAndTheLogMoveOnceFromTheDataFolderToTheirOwnPlaces) {
    const fs::path home = folder / "home";
    const fs::path data = home / ".local/share/bakehouse";
    fs::create_directories(data);
    std::ofstream(data / "settings.ini") << "notation = Scientific\n";
    std::ofstream(data / "bakehouse.log") << "an earlier session\n";
    const std::string environment =
        "-u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME SDL_VIDEODRIVER=offscreen HOME='" + home.string() + "'";
    const fs::path settings = home / ".config/bakehouse/settings.ini";
    const fs::path log = home / ".local/state/bakehouse/bakehouse.log";

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const Outcome run = Launch(environment, "--run-for 0.5", folder);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("No settings.ini yet"), std::string::npos) << "the moved file is read";
        EXPECT_NE(run.output.find("cloud folder " + (data / "cloud").string()), std::string::npos) << run.output;
    }
    EXPECT_EQ(TextOf(settings), "notation = Scientific\n");
    const std::string logText = TextOf(log);
    EXPECT_EQ(logText.rfind("an earlier session\n", 0), 0u) << "the old lines lead the moved log";
    EXPECT_EQ(Occurrences(logText, "Moved settings.ini from " + (data / "settings.ini").string()), 1) << logText;
    EXPECT_EQ(Occurrences(logText, "Moved bakehouse.log from "), 1);
    EXPECT_EQ(Occurrences(logText, "Frames drawn:"), 2) << "both starts log to the moved file";
    EXPECT_FALSE(fs::exists(data / "settings.ini"));
    EXPECT_FALSE(fs::exists(data / "bakehouse.log"));

    // --data-dir keeps everything in the folder it names, settings and log too.
    const fs::path own = folder / "own";
    fs::create_directories(own);
    std::ofstream(own / "settings.ini") << "music = off\n";
    const Outcome run = Launch(environment, "--run-for 0.5 --data-dir '" + own.string() + "'", folder);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(TextOf(own / "settings.ini"), "music = off\n");
    EXPECT_NE(TextOf(own / "bakehouse.log").find("Frames drawn:"), std::string::npos);
    EXPECT_EQ(Occurrences(TextOf(log), "Frames drawn:"), 2) << "nothing went to the player's own log";
}

// Started from a desktop launcher or a terminal that was closed, the game's stderr is a
// pipe nobody reads: its log lines must not end it before its first save.
TEST_F(LauncherTest, AStderrWhoseReaderHasGoneNeitherStopsTheGameNorItsSaves) {
    const fs::path data = folder / "data";
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        dup2(pipeEnds[1], STDOUT_FILENO);
        signal(SIGPIPE, SIG_DFL);  // as a desktop launcher leaves it
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(Launcher.c_str(), "bakehouse", "--run-for", "6", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::exists(data / "saves" / "Save.save")) << "the autosave at five seconds was written";
}

// Two copies of the game on one data folder used to share one temporary file name, and the
// second overwrote the first one's progress. The second copy now says so once, writes
// nothing and ends with a failing status: the first is frozen while the second runs past
// an autosave and its quit.
TEST_F(LauncherTest, ASecondCopyOnTheSameDataFolderSaysSoOnceAndNeverWrites) {
    const fs::path data = folder / "data";
    const fs::path saves = data / "saves";
    const pid_t first = StartLauncher({"--run-for", "60", "--data-dir", data.string()}, folder / "first.txt");
    ASSERT_GT(first, 0);
    // Frozen once its game is up: a copy stopped during its start-up quits without saving.
    const auto started = [&] { return TextOf(folder / "first.txt").find("InitializeGame() ended.") != std::string::npos; };
    for (int wait = 0; wait < 600 && !started(); ++wait) usleep(50'000);
    ASSERT_TRUE(started()) << TextOf(folder / "first.txt");
    ASSERT_TRUE(fs::exists(saves / "Save.save"));
    ASSERT_EQ(kill(first, SIGSTOP), 0);
    const auto before = SavesFolder(saves);

    const Outcome second =
        Launch("SDL_VIDEODRIVER=offscreen", "--run-for 6 --data-dir '" + data.string() + "'", folder);
    EXPECT_EQ(second.status, 3) << "a run that never saved says so in its status: " << second.output;
    EXPECT_EQ(Occurrences(second.output, "Another copy of the game is running on the data folder"), 1)
        << second.output;
    EXPECT_NE(second.output.find("bakehouse: nothing was saved in this run: Another copy of the game is running"),
              std::string::npos)
        << second.output;
    EXPECT_TRUE(SavesFolder(saves) == before) << "the second copy wrote or removed something in the saves folder";

    kill(first, SIGCONT);
    kill(first, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(bakehouse::testing::FileBytes(saves / "Save.save"), before.front().second)
        << "the first copy still saves when it quits";
    EXPECT_EQ(Occurrences(TextOf(folder / "first.txt"), "Another copy"), 0);
}

// A copy that cannot save plays on, writes nothing where it must not, and ends with a
// failing status that says why: a lock that is a link, a save that cannot be read.
struct Unsaveable {
    const char* name;
    void (*make)(const fs::path& data);
    const char* why;
};

class UnsaveableLaunch : public LauncherTest, public ::testing::WithParamInterface<Unsaveable> {};

TEST_P(UnsaveableLaunch, PlaysUnsavedAndEndsWithAFailingStatus) {
    const fs::path data = folder / "data";
    fs::create_directories(data / "saves");
    GetParam().make(data);
    const auto before = bakehouse::testing::Names(data / "saves");
    const Outcome run = Launch("SDL_VIDEODRIVER=offscreen", "--run-for 6 --data-dir '" + data.string() + "'", folder);
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find(std::string("bakehouse: nothing was saved in this run: ") + GetParam().why),
              std::string::npos)
        << run.output;
    EXPECT_EQ(Occurrences(run.output, "InitializeGame() ended."), 1) << "the game played";
    EXPECT_EQ(bakehouse::testing::Names(data / "saves"), before) << "nothing was written in the saves folder";
    if (!before.empty()) {
        EXPECT_TRUE(fs::is_symlink(data / "saves" / "Save.save")) << "the save is left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnsaveableLaunch,
    ::testing::Values(Unsaveable{"LockIsALink",
                                 [](const fs::path& data) {
                                     fs::create_symlink(data / "elsewhere", data / "bakehouse.lock");
                                 },
                                 "Another copy of the game is running: this one does not save."},
                      // Reads of a process's own memory at address 0 fail with an input-output error.
                      Unsaveable{"SaveCannotBeRead",
                                 [](const fs::path& data) {
                                     fs::create_symlink("/proc/self/mem", data / "saves" / "Save.save");
                                 },
                                 "Your save cannot be read: this game plays without saving over it."}),
    [](const auto& param) { return std::string(param.param.name); });

// A Level of -9.43e131 and amounts that are not numbers once reached SDL as NaN geometry
// (the level bar at 0/0) and crashed the sanitizer build inside it.
TEST_F(LauncherTest, AHostileSaveIsClampedAtLoadAndDrawsAWholeScreen) {
    const fs::path data = folder / "data";
    const fs::path shot = folder / "hostile.png";
    bakehouse::SaveData hostile;
    hostile.IsNewUser = false;
    hostile.Level = -9.43e131;
    hostile.LevelExp = std::numeric_limits<double>::quiet_NaN();
    hostile.CookieCount = std::numeric_limits<double>::infinity();
    hostile.CookiePerSecond = -std::numeric_limits<double>::infinity();
    bakehouse::testing::WriteBytes(data / "saves" / "Save.save", bakehouse::EncodeSaveData(hostile));

    const Outcome run = Launch("SDL_VIDEODRIVER=offscreen",
                               "--run-for 2 --data-dir '" + data.string() + "' --screenshot '" + shot.string() + "'",
                               folder);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("SaveData.Level -9.43e+131 -> 1"), std::string::npos) << run.output;
    EXPECT_EQ(bakehouse::testing::KeptReasons(data / "saves" / "replaced"), std::vector<std::string>{"damaged"});
    const auto saved = bakehouse::testing::DecodeFile(data / "saves" / "Save.save");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Level, 1);
    EXPECT_TRUE(std::isfinite(saved->LevelExp) && std::isfinite(saved->CookieCount) &&
                std::isfinite(saved->CookiePerSecond));
    SDL_Surface* image = IMG_Load(shot.string().c_str());
    ASSERT_NE(image, nullptr) << SDL_GetError();
    SDL_FreeSurface(image);
}

// The game on a save at sound level `level`, its sound recorded by SDL's disk driver, until
// `enough` holds of the recording and the data folder; then it quits as closing the window
// does. The recording.
template <typename Enough>
std::vector<char> RecordedSound(const fs::path& folder, int level, Enough enough) {
    const fs::path data = folder / "data";
    bakehouse::SaveData saved;
    saved.volume = level;
    EXPECT_TRUE(bakehouse::testing::PlantSave(data, saved));
    const fs::path sound = folder / "sound.raw";
    const auto recorded = [&] {
        std::ifstream in(sound, std::ios::binary);
        return std::vector<char>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    bakehouse::testing::Process game({"env", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=disk",
                                      "SDL_DISKAUDIOFILE=" + sound.string(), Launcher.string(), "--data-dir",
                                      data.string()},
                                     -1, folder / "output.txt");
    const bool reached =
        bakehouse::testing::WaitFor([&] { return enough(recorded(), data); }, std::chrono::seconds(60));
    EXPECT_TRUE(reached) << TextOf(folder / "output.txt");
    const int status = game.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return recorded();
}

TEST_F(LauncherTest, AMutedPlayerHearsNoSampleOfTheMusicWhileTheGameStarts) {
    // Silent: the sound device stays closed while nothing may sound, or plays only silence,
    // through the whole start-up and on to the first autosave, at five seconds, with the
    // game on screen.
    const std::vector<char> muted = RecordedSound(folder / "muted", 0, [](const std::vector<char>&, const fs::path& data) {
        const auto save = bakehouse::testing::ReadSave(data / "saves" / "Save.save");
        return save && save->LastSavedTime != 0;
    });
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](char byte) { return byte == 0; }));
    // At full level the music is there to hear, once the game shows.
    const std::vector<char> full = RecordedSound(folder / "full", 2, [](const std::vector<char>& sound, const fs::path&) {
        return std::any_of(sound.begin(), sound.end(), [](char byte) { return byte != 0; });
    });
    EXPECT_TRUE(std::any_of(full.begin(), full.end(), [](char byte) { return byte != 0; }));
}

}  // namespace
