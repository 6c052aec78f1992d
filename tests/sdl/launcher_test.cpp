// The launcher as a player (or CI) starts it: headless, for a while, then a normal quit.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/platform.hpp"
#include "state/save_data.hpp"
#include "state/serialization_manager.hpp"
#include "support/temp_folder.hpp"
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path Launcher = fs::path(BAKEHOUSE_BINARY_DIR) / "bakehouse";

struct Outcome {
    int status;
    std::string output;
};

// Starts the launcher with no display, a silent sound driver and `environment` set.
Outcome Launch(const std::string& environment, const std::string& arguments, const fs::path& folder) {
    const fs::path output = folder / "output.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " +
                                environment + " '" + Launcher.string() + "' " + arguments + " >'" + output.string() +
                                "' 2>&1";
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

TEST_F(LauncherTest, HelpAndBadOptions) {
    const Outcome help = Launch("", "--help", folder);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--cloud-dir DIR"), std::string::npos);
    const Outcome bad = Launch("", "--window huge", folder);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("--window wants WIDTHxHEIGHT"), std::string::npos) << bad.output;
}

// The sound the game made in `seconds` of play from a save at sound level `level`, as
// SDL's disk driver records it.
std::vector<char> RecordedSound(const fs::path& folder, int level, double seconds) {
    const fs::path data = folder / "data";
    engine::DataFolder::Set(data);
    bakehouse::SaveData saved;
    saved.volume = level;
    EXPECT_TRUE(bakehouse::SerializationManager::Save("Save", saved));
    const fs::path sound = folder / "sound.raw";
    const Outcome run = Launch("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + sound.string() +
                                   "'",
                               "--run-for " + std::to_string(seconds) + " --data-dir '" + data.string() + "'", folder);
    EXPECT_EQ(run.status, 0) << run.output;
    std::ifstream in(sound, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LauncherTest, AMutedPlayerHearsNoSampleOfTheMusicWhileTheGameStarts) {
    const std::vector<char> muted = RecordedSound(folder / "muted", 0, 4);
    ASSERT_GT(muted.size(), 100000u) << "four seconds of sound were written";
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](char byte) { return byte == 0; }));
    // At full level the music is there to hear.
    const std::vector<char> full = RecordedSound(folder / "full", 2, 4);
    EXPECT_TRUE(std::any_of(full.begin(), full.end(), [](char byte) { return byte != 0; }));
}

}  // namespace
