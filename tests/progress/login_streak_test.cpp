/*
 * Checks the daily login streak, its reward and the countdown to the next day, using a
 * ProgressScene whose clock the tests set by hand. A streak test starts the game, moves the clock
 * and logs in again through OpenOn, then reads the outcome from the shared SaveData record and
 * from the scene's texts and buttons. StartUp performs a login itself, so a clock or record meant
 * for the first day must be set before it. Tests that leave the clock alone begin on December 23,
 * 2026. The countdown tests skip the login and ask the screen for its timer directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "progress/event_screen_ui.hpp"
#include "progress/event_screen_ui_mechanics.hpp"
#include "progress_scene.hpp"
#include "state/save_data.hpp"
#include "support/case_name.hpp"
#include "support/record_tables.hpp"

namespace bakehouse {
namespace {

using testing::Utc;

// GoogleTest creates a new fixture object for each test, so no test sees another's scene. The save
// record is reached through a static call and is not a part of the fixture.
class LoginStreakTest : public ::testing::Test {
protected:
    testing::ProgressScene game;

    // Stands for opening the game at a given time. The clock must be set first, because
    // UpdateLogin goes by the day it shows.
    void OpenOn(double utcSeconds) {
        game.wall->Set(utcSeconds);
        game.eventMechanics.UpdateLogin();
    }
    std::string Shown(std::size_t text) const { return game.dailyScreen.menuTexts.at(text)->text; }
    static int Streak() { return SaveData::current().LoginStreak; }
};

TEST_F(LoginStreakTest, ANewGameStartsAStreakOfOneWithASixThousandReward) {
    game.StartUp();
    const SaveData& record = SaveData::current();
    EXPECT_EQ(record.LoginStreak, 1);
    // Statistic 6 is the highest streak so far; at the first login it equals the current one.
    EXPECT_EQ(testing::Statistic(6), 1);
    EXPECT_EQ(record.LoginStreakReward, 6000);
    EXPECT_FALSE(record.LoginStreakClaimed);
    // 20:00 UTC on December 23 is December 24 locally; the day counted is the UTC one.
    EXPECT_EQ(record.LoginStreakRecorded, "12/23/2026");
    EXPECT_EQ(Shown(0), "1");
    EXPECT_EQ(Shown(1), "6000");
    EXPECT_EQ(Shown(2), "6000");
    EXPECT_TRUE(game.cookieButton.interactable);
    EXPECT_TRUE(game.doughButton.interactable);
}

TEST_F(LoginStreakTest, TheRewardIsFiveMinutesOfProductionWhateverTheStreak) {
    game.StartUp();
    // The rates are set after StartUp, so only the login on the 24th uses them: (120 + 30) per
    // second for 300 seconds is 45000. The streak is 2 by then and does not multiply the reward.
    SaveData::current().CookiePerSecond = 120;
    SaveData::current().CookieDoughPerSecond = 30;
    OpenOn(Utc(2026, 12, 24));
    EXPECT_EQ(SaveData::current().LoginStreakReward, 150 * 300);
    EXPECT_EQ(Shown(1), "45000");
}

TEST_F(LoginStreakTest, ConsecutiveDaysCountUpAndASecondOpenOnOneDayChangesNothing) {
    game.StartUp();
    OpenOn(Utc(2026, 12, 24, 0, 0, 1));
    // Almost 48 hours after the previous login, yet the next calendar day, so the streak grows.
    OpenOn(Utc(2026, 12, 25, 23, 59, 59));
    EXPECT_EQ(Streak(), 3);
    EXPECT_EQ(testing::Statistic(6), 3);

    testing::Press(game.cookieButton);
    const double cookies = SaveData::current().CookieCount;
    // Half a second later it is still the 25th. This login must not reopen the claimed reward, or
    // it could be taken twice.
    OpenOn(Utc(2026, 12, 25, 23, 59, 59) + 0.5);
    EXPECT_EQ(Streak(), 3);
    EXPECT_TRUE(SaveData::current().LoginStreakClaimed);
    EXPECT_FALSE(game.cookieButton.interactable);
    EXPECT_EQ(SaveData::current().CookieCount, cookies);
}

TEST_F(LoginStreakTest, TheLastDayOfAMonthToTheFirstOfTheNextContinues) {
    game.wall->Set(Utc(2027, 1, 31, 18, 0, 0));
    game.StartUp();
    OpenOn(Utc(2027, 2, 1, 6, 0, 0));
    // February 1 brought the streak to 2. March 1 is 28 days later and resets it, although the day
    // of the month is the same.
    OpenOn(Utc(2027, 3, 1, 6, 0, 0));
    EXPECT_EQ(Streak(), 1);
    OpenOn(Utc(2027, 3, 2, 6, 0, 0));
    EXPECT_EQ(Streak(), 2);
    EXPECT_EQ(SaveData::current().LoginStreakRecorded, "3/2/2027");
}

// A game started late on one day and opened early on another: the streak it then shows.
struct DayToDayCase {
    int year, month, day;
    int nextYear, nextMonth, nextDay;
    // Expected after the second login: 2 if the streak went on, 1 if it restarted.
    int streak;
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
};

// LoginStreakTest already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LoginStreakDayToDayTest : public LoginStreakTest, public ::testing::WithParamInterface<DayToDayCase> {};

TEST_P(LoginStreakDayToDayTest, CountsCalendarDaysAcrossMonthsYearsAndLeapDays) {
    const DayToDayCase& days = GetParam();
    // With 23:30 here and 00:30 below, neighbouring days are one hour apart and a single missed
    // day makes 25 hours. A rule based on elapsed hours would fail these cases.
    game.wall->Set(Utc(days.year, days.month, days.day, 23, 30, 0));
    game.StartUp();
    ASSERT_EQ(Streak(), 1);
    OpenOn(Utc(days.nextYear, days.nextMonth, days.nextDay, 0, 30, 0));
    EXPECT_EQ(Streak(), days.streak);
}

// The last row has a day and month that look consecutive, January 1 and 2, so it passes only if
// the year counts too.
INSTANTIATE_TEST_SUITE_P(
    LoginStreak, LoginStreakDayToDayTest,
    ::testing::Values(DayToDayCase{2027, 1, 31, 2027, 2, 1, 2, "January31ToFebruary1"},
                      DayToDayCase{2027, 2, 28, 2027, 3, 1, 2, "February28ToMarch1"},
                      DayToDayCase{2028, 2, 28, 2028, 2, 29, 2, "February28ToTheLeapDay"},
                      DayToDayCase{2028, 2, 29, 2028, 3, 1, 2, "TheLeapDayToMarch1"},
                      DayToDayCase{2026, 12, 31, 2027, 1, 1, 2, "December31ToJanuary1"},
                      DayToDayCase{2027, 4, 30, 2027, 5, 1, 2, "April30ToMay1"},
                      // Across a boundary, a missed day still breaks the streak.
                      DayToDayCase{2028, 2, 28, 2028, 3, 1, 1, "February28ToMarch1MissesTheLeapDay"},
                      DayToDayCase{2027, 1, 31, 2027, 2, 2, 1, "January31ToFebruary2"},
                      DayToDayCase{2026, 12, 31, 2027, 1, 2, 1, "December31ToJanuary2"},
                      DayToDayCase{2026, 1, 1, 2027, 1, 2, 1, "AYearAndADayLater"}),
    [](const ::testing::TestParamInfo<DayToDayCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(LoginStreakTest, ASkippedDayRestartsTheStreakAndKeepsTheHighest) {
    game.StartUp();
    OpenOn(Utc(2026, 12, 24));
    OpenOn(Utc(2026, 12, 25));
    testing::Press(game.doughButton);
    // The 26th is missed, so the streak falls from 3 to 1. The new day also clears the claim made
    // on the 25th.
    OpenOn(Utc(2026, 12, 27));
    EXPECT_EQ(Streak(), 1);
    EXPECT_EQ(testing::Statistic(6), 3);
    EXPECT_FALSE(SaveData::current().LoginStreakClaimed);
    EXPECT_TRUE(game.cookieButton.interactable);
    OpenOn(Utc(2026, 12, 28));
    EXPECT_EQ(Streak(), 2);
    EXPECT_EQ(testing::Statistic(6), 3);
}

TEST_F(LoginStreakTest, AClockSetBackRecordsNothing) {
    game.StartUp();
    OpenOn(Utc(2026, 12, 24));
    // Were this earlier date recorded, the 25th would come five days after it and restart the
    // streak. With the 24th kept, the 25th continues to 3.
    OpenOn(Utc(2026, 12, 20));
    EXPECT_EQ(Streak(), 2);
    EXPECT_EQ(SaveData::current().LoginStreakRecorded, "12/24/2026");
    OpenOn(Utc(2026, 12, 25));
    EXPECT_EQ(Streak(), 3);
}

// However far the clock goes back (a week, a month, a season), nothing is recorded until
// the date passes the recorded one again; the streak then goes on from it.
TEST_F(LoginStreakTest, AClockSetBackFarRecordsNothingUntilTheRecordedDayHasPassed) {
    for (const int daysBack : {8, 31, 120}) {
        SCOPED_TRACE(daysBack);
        // The scene and the record outlive each pass. Without the reset, the 12/25 left by the
        // previous pass would lie ahead of the new start day.
        SaveData::ResetCurrent();
        game.wall->Set(Utc(2026, 12, 23, 12));
        game.StartUp();
        OpenOn(Utc(2026, 12, 24, 12));
        testing::Press(game.cookieButton);
        // At 86400 seconds a day, the clock goes back to December 16, November 23 or August 26.
        OpenOn(Utc(2026, 12, 24, 12) - daysBack * 86400.0);
        // The 23rd is next to the recorded day but before it, so a distance of one day must not
        // count without regard to direction.
        OpenOn(Utc(2026, 12, 24, 12) - 86400.0);
        EXPECT_EQ(Streak(), 2);
        EXPECT_EQ(SaveData::current().LoginStreakRecorded, "12/24/2026");
        EXPECT_TRUE(SaveData::current().LoginStreakClaimed) << "no second reward for the day";
        // Back on the recorded day at a later hour: the day was counted before, so the streak
        // stays at 2.
        OpenOn(Utc(2026, 12, 24, 20));
        EXPECT_EQ(Streak(), 2);
        OpenOn(Utc(2026, 12, 25, 8));
        EXPECT_EQ(Streak(), 3);
        EXPECT_FALSE(SaveData::current().LoginStreakClaimed);
    }
}

TEST_F(LoginStreakTest, TakingTheRewardAsDoughClosesBothButtonsUntilTheNextDay) {
    game.StartUp();
    testing::Press(game.doughButton);
    // The reward goes to one currency only; the cookie count must stay at 0.
    EXPECT_EQ(SaveData::current().CookieDoughCount, 6000);
    EXPECT_EQ(SaveData::current().CookieCount, 0);
    EXPECT_FALSE(game.cookieButton.interactable);
    EXPECT_FALSE(game.doughButton.interactable);

    // A second press that reaches the handler anyway pays nothing.
    game.eventMechanics.LoginCookie();
    EXPECT_EQ(SaveData::current().CookieCount, 0);

    OpenOn(Utc(2026, 12, 24));
    EXPECT_TRUE(game.cookieButton.interactable);
    testing::Press(game.cookieButton);
    EXPECT_EQ(SaveData::current().CookieCount, 6000);
}

TEST_F(LoginStreakTest, AnUnreadableRecordedDateCountsAsYesterday) {
    SaveData::current().LoginStreak = 4;
    // Dots and day-first order do not match the month/day/year form the game records. The streak
    // goes on from 4 to 5 instead of restarting at 1, and a readable date replaces the text.
    SaveData::current().LoginStreakRecorded = "23.12.2026";
    game.StartUp();
    EXPECT_EQ(Streak(), 5);
    EXPECT_EQ(SaveData::current().LoginStreakRecorded, "12/23/2026");
}

struct CountdownCase {
    // Seconds with a fraction, so that cases can fall between two whole seconds.
    double utc;
    const char* shown;
};

class CountdownTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownTest, ShowsTheTimeLeftUntilUtcMidnight) {
    testing::ProgressScene game;
    game.wall->Set(GetParam().utc);
    // Called without StartUp, as the time left depends on the clock and not on a login.
    game.dailyScreen.GetDailyTimer();
    EXPECT_EQ(game.timer.text, GetParam().shown);
}

// At 18:52:51 the rest of the day is 05:07:09. Fractions do not shorten the display: 0.75 seconds
// into the day still shows 24:00:00, and the last fraction of a second shows 00:00:01, not zero.
// The index goes into the test names because shown texts repeat.
INSTANTIATE_TEST_SUITE_P(
    LoginStreak, CountdownTest,
    ::testing::Values(CountdownCase{Utc(2026, 12, 24, 0, 0, 0), "24:00:00"},
                      CountdownCase{Utc(2026, 12, 24, 0, 0, 0) + 0.75, "24:00:00"},
                      CountdownCase{Utc(2026, 12, 24, 0, 0, 1), "23:59:59"},
                      CountdownCase{Utc(2026, 12, 24, 18, 52, 51), "05:07:09"},
                      CountdownCase{Utc(2026, 12, 24, 23, 59, 59), "00:00:01"},
                      CountdownCase{Utc(2026, 12, 24, 23, 59, 59) + 0.999, "00:00:01"},
                      // Local midnight (UTC+9) is not the reset.
                      CountdownCase{Utc(2026, 12, 24, 15, 0, 0), "09:00:00"}),
    [](const ::testing::TestParamInfo<CountdownCase>& testCase) { return testing::CaseName(testCase.index, testCase.param.shown); });

}  // namespace
}  // namespace bakehouse
