/*
 * Opens the achievement and daily screens in a full scene, changes the saved statistics and
 * objectives through the static mechanics calls, and reads back what the rows and labels show. Two
 * clocks are moved separately: the wall clock gives the date and the countdown, while advancing
 * the game runs the frames in which the screens refresh. Each expectation on a changed label
 * therefore follows a frame.
 */
#include <gtest/gtest.h>

#include "progress/achievement_screen_ui.hpp"
#include "progress/achievement_screen_ui_mechanics.hpp"
#include "progress/event_screen_ui.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "progress_scene.hpp"
#include "state/save_data.hpp"

namespace bakehouse {
namespace {

using testing::Utc;

class ProgressScreensTest : public ::testing::Test {
protected:
    testing::ProgressScene game;
    void SetUp() override { game.StartUp(); }
};

TEST_F(ProgressScreensTest, TheAchievementScreenRefreshesThePageShownWhileOpen) {
    game.achievementScreen.ToggleCanvas();
    AchievementScreenUIMechanics::UpdateStatisticsById(0, 500, false);
    game.Advance(0.1);
    // 500 reads as 50.00%, so the tier in force asks for 1000.
    EXPECT_EQ(game.AchievementRow(0).AchievementProgressText->text, "50.00%");

    game.achievementScreen.ShowTab(1);
    AchievementScreenUIMechanics::UpdateStatisticsById(1, 1234567, false);
    game.Advance(0.1);
    const auto rows = game.statisticContent.GetComponentsInChildren<StatisticElementItemController>();
    // The figure is cut, not rounded: 1.234567 million would round to 1.235M.
    EXPECT_EQ(rows.at(1)->StatisticProgressText->text, "1.234M");
    EXPECT_EQ(rows.at(0)->StatisticProgressText->text, "500");

    game.achievementScreen.ToggleCanvas();
    game.Advance(0.1);
    // The statistic now stands at 2234567, but the closed screen leaves the old text in its row,
    // and no routine is left in the scheduler.
    AchievementScreenUIMechanics::UpdateStatisticsById(1, 1000000, false);
    game.Advance(1);
    EXPECT_EQ(rows.at(1)->StatisticProgressText->text, "1.234M");
    EXPECT_EQ(game.scene.scheduler().RunningCount(), 0u);
}

TEST_F(ProgressScreensTest, TheDailyScreenKeepsItsTimerAndDotCurrentOnBothPages) {
    game.wall->Set(Utc(2026, 12, 23, 23, 59, 58));
    game.dailyScreen.ToggleCanvas();
    EXPECT_EQ(game.timer.text, "00:00:02");
    EXPECT_FALSE(game.dot.enabled);

    const int first = SaveData::current().eventsAssigned->at(0);
    const double requirement = game.Event(first).EventBaseRequirement;
    EventScreenUIMechanics::UpdateEventById(first, requirement);
    game.wall->Advance(1);
    game.Advance(0.1);
    EXPECT_EQ(game.timer.text, "00:00:01");
    EXPECT_TRUE(game.dot.enabled);

    // Past UTC midnight: the login page records the new day while it is shown.
    game.wall->Advance(1);
    game.Advance(0.1);
    // Exactly at midnight the countdown covers the whole new day and does not show zero.
    EXPECT_EQ(game.timer.text, "24:00:00");
    EXPECT_EQ(SaveData::current().LoginStreak, 2);
    EXPECT_EQ(game.dailyScreen.menuTexts[0]->text, "2");

    // The objectives page renews the set of the new date.
    game.dailyScreen.ShowTab(1);
    game.Advance(0.1);
    EXPECT_EQ(SaveData::current().DailyTime, "12/24/2026");
    // The objective completed before midnight is back at zero, so yesterday's progress does not
    // count for the new set.
    EXPECT_EQ(game.Event(first).EventProgress, 0);
    EXPECT_EQ(game.EventRow(0).EventProgressText->text.substr(0, 4), "0 / ");
}

}  // namespace
}  // namespace bakehouse
