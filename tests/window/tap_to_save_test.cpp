// The real launcher in a virtual display: a player taps the cookie and the game keeps the
// taps in its save. Needs Xvfb and xdotool; skipped where they are missing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform.hpp"
#include "state/save_data.hpp"
#include "state/serialization_manager.hpp"
#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

namespace bakehouse {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::WaitFor;

const fs::path Launcher = fs::path(BAKEHOUSE_BINARY_DIR) / "bakehouse";

int Shell(const std::string& command) { return std::system(command.c_str()); }

TEST(TapToSave, ThirtyOneTapsReachLevelTwoAndAreInTheNextAutosave) {
    if (!testing::Installed("Xvfb") || !testing::Installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    testing::TempFolder data;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Under the sanitizers the X server's GL and D-Bus client libraries keep allocations
    // to the end of the process; leaks of our own code are checked by every other test.
    const char* asan = getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    const testing::VirtualDisplay display;
    ASSERT_TRUE(display.ready()) << "Xvfb started";
    testing::Process game({Launcher.string(), "--data-dir", data.path().string(), "--window", "540x960"});
    ASSERT_TRUE(game.running());
    ASSERT_EQ(Shell("xdotool search --sync --name Bakehouse windowmove 0 0 >/dev/null"), 0);

    engine::DataFolder::Set(data.path());
    const fs::path log = data.path() / "bakehouse.log";
    ASSERT_TRUE(WaitFor([&] { return Shell("grep -q 'InitializeGame() ended.' '" + log.string() + "'") == 0; }, 30s))
        << "start-up shows the game screen";
    // The big cookie's centre: 270, 450 from the window's top-left corner.
    ASSERT_EQ(Shell("xdotool search --name Bakehouse mousemove --window %1 270 450 click --repeat 31 --delay 60 1"), 0);

    std::shared_ptr<SaveData> saved;
    const bool reached = WaitFor(
        [&] {
            saved = SerializationManager::Load("Save");
            return saved && saved->Level == 2;
        },
        30s);
    EXPECT_EQ(game.Stop(), 0);
    ASSERT_TRUE(reached) << "an autosave after the taps holds level 2; the last save read "
                         << (saved ? "level " + std::to_string(saved->Level) + " after " +
                                         std::to_string(saved->statisticElements && !saved->statisticElements->empty()
                                                            ? saved->statisticElements->front()->StatisticProgress
                                                            : 0.0) +
                                         " taps"
                                   : std::string("nothing"));
    EXPECT_EQ(saved->LevelExp, 0);
    ASSERT_TRUE(saved->statisticElements && !saved->statisticElements->empty());
    EXPECT_EQ(saved->statisticElements->front()->StatisticProgress, 31);
    EXPECT_EQ(saved->CookieCount >= 62, true) << "each tap bakes at least two cookies";
}

}  // namespace
}  // namespace bakehouse
