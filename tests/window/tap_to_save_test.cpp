// The real launcher in a virtual display: a player taps the cookie and the game keeps the
// taps in its save. Needs Xvfb and xdotool; skipped where they are missing.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "state/save_data.hpp"
#include "support/save_bytes.hpp"
#include "support/temp_folder.hpp"
#include "support/window_game.hpp"

namespace bakehouse {
namespace {

using namespace std::chrono_literals;
using testing::Shell;
using testing::WaitFor;

using TapToSave = testing::WindowTest;

TEST_F(TapToSave, ThirtyOneTapsReachLevelTwoAndAreInTheNextAutosave) {
    testing::TempFolder data;
    testing::WindowGame game(data.path());
    ASSERT_TRUE(game.Start()) << "the window opens and start-up shows the game screen";
    // The big cookie's centre: 270, 450 from the window's top-left corner.
    ASSERT_EQ(Shell("xdotool mousemove --window " + game.window() + " 270 450 click --repeat 31 --delay 60 1"), 0);

    std::shared_ptr<SaveData> saved;
    const bool reached = WaitFor(
        [&] {
            saved = testing::ReadSave(data.path() / "saves" / "Save.save");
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
