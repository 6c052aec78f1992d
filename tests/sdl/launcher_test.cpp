// The launcher as a player (or CI) starts it: headless, for a while, then a normal quit.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "support/temp_folder.hpp"
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path Launcher = fs::path(BAKEHOUSE_BINARY_DIR) / "bakehouse";

struct Outcome {
    int status;
    std::string output;
};

// Starts the launcher with no display, a silent sound driver and `environment` set (env's
// own options such as "-u NAME" first).
Outcome Launch(const std::string& environment, const std::string& arguments, const fs::path& folder,
               const fs::path& program = Launcher) {
    const fs::path output = folder / "output.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + environment +
                                " SDL_AUDIODRIVER=dummy '" + program.string() + "' " + arguments + " >'" +
                                output.string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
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

}  // namespace
