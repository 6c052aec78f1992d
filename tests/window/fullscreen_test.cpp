// The real launcher in a virtual display: the fullscreen choice in settings.ini opens the
// game fullscreen, F11 switches back to a window and the game keeps that choice, and
// --fullscreen opens fullscreen for one start without changing it. Needs Xvfb and xdotool;
// skipped where they are missing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/file_text.hpp"
#include "support/temp_folder.hpp"
#include "support/window_game.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Occurrences;
using testing::Shell;
using testing::TextOf;
using testing::WaitFor;


class FullscreenStart : public testing::WindowTest {
protected:
    testing::TempFolder data;
    const fs::path settings = data.path() / "settings.ini";
    const fs::path log = data.path() / "bakehouse.log";
    const std::string opened = "Fullscreen: F11 or Alt+Enter goes back to a window.";
};

TEST_F(FullscreenStart, TheSettingOpensFullscreenF11IsKeptAndTheOptionHoldsForOneStart) {
    std::ofstream(settings) << "fullscreen = on\n";
    {
        testing::WindowGame game(data.path());
        ASSERT_TRUE(game.Start()) << TextOf(log);
        EXPECT_EQ(Occurrences(TextOf(log), opened), 1) << TextOf(log);
        ASSERT_EQ(Shell("xdotool mousemove --window " + game.window() + " 270 100 key F11"), 0);
        EXPECT_TRUE(WaitFor([&] { return TextOf(settings).find("fullscreen = off") != std::string::npos; }, 30s))
            << TextOf(settings);
        EXPECT_EQ(game.Stop(), 0);
    }
    {
        testing::WindowGame game(data.path(), {"--fullscreen"});
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(game.Stop(), 0);
    }
    EXPECT_EQ(Occurrences(TextOf(log), opened), 2);
    EXPECT_NE(TextOf(settings).find("fullscreen = off"), std::string::npos) << "the option is not kept";
    {
        testing::WindowGame game(data.path());
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(game.Stop(), 0);
    }
    EXPECT_EQ(Occurrences(TextOf(log), opened), 2) << "the window opens as the player last left it";
}

}  // namespace
}  // namespace bakehouse
