/*
 * Covers the static helpers that turn numbers and times into what the player sees: amounts, the
 * game clock, offline earnings, dates and message texts. The time helpers read the engine's wall
 * clock, which the fixture replaces with one that the tests set, and the offline helpers also read
 * the current SaveData. The game clock and the day boundary follow UTC, so several tests shift the
 * local offset to prove that it has no influence there.
 */
#include "state/player_properties.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/clock.hpp"
#include "engine/platform.hpp"
#include "state/player_message.hpp"
#include "support/case_name.hpp"
#include "support/fake_clocks.hpp"

namespace bakehouse {
namespace {

// 2026-12-23 15:04:05 UTC
constexpr double kDecember23 = 1798038245;

class PlayerPropertiesTest : public ::testing::Test {
protected:
    // The engine shares ownership of this clock, so a test can move the time after it is
    // installed.
    std::shared_ptr<engine::FakeWallClock> wall = std::make_shared<engine::FakeWallClock>(kDecember23);
    // The reset comes before the clock is installed, so that each test begins from the default
    // process state with a clock it controls.
    void SetUp() override {
        engine::ResetProcessState();
        engine::Time::UseWallClock(wall);
    }
    void TearDown() override { engine::ResetProcessState(); }
};

struct DisplayCase {
    double value;
    const char* shown;
};

class DisplayFormatTest : public ::testing::TestWithParam<DisplayCase> {};

// The index is part of the name because some shown texts occur twice, such as 0 and 999999, and
// GoogleTest refuses duplicate names.
std::string ShownName(const ::testing::TestParamInfo<DisplayCase>& info) {
    return testing::CaseName(info.index, info.param.shown);
}

// No notation is chosen here, so these rows also pin down the default one, Standard.
TEST_P(DisplayFormatTest, ShowsTheAmount) {
    EXPECT_EQ(PlayerProperties::ParseDoubleToString(GetParam().value), GetParam().shown);
}

// Below a million the fraction is dropped, so 0.75 reads 0. From a million on three decimals are
// cut, not rounded: 1234567.89 gives 1.234M. Negative amounts get no suffix.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, DisplayFormatTest,
                         ::testing::Values(DisplayCase{0, "0"}, DisplayCase{0.75, "0"}, DisplayCase{123.7, "123"},
                                           DisplayCase{999999.99, "999999"}, DisplayCase{-1234567, "-1234567"},
                                           DisplayCase{1000000, "1.000M"}, DisplayCase{1234567.89, "1.234M"},
                                           DisplayCase{12345678, "12.345M"}, DisplayCase{987654321, "987.654M"},
                                           DisplayCase{1000000000, "1.000B"}, DisplayCase{2.5e12, "2.500T"},
                                           DisplayCase{999999999999999, "999.999T"}, DisplayCase{1.5e15, "1.500Qa"},
                                           DisplayCase{4.2e18, "4.200Qi"}, DisplayCase{1e21, "1.000Sx"},
                                           DisplayCase{3.3e24, "3.300Sp"}, DisplayCase{7e27, "7.000Oc"},
                                           DisplayCase{1e30, "1.000No"}, DisplayCase{1e33, "1.000Dec"},
                                           DisplayCase{1.234e36, "1234.000Dec"}),
                         ShownName);

// The suffix follows the amount before rounding. 999999.9999999999 is below a million, so it gets
// none although its digits round up to 1000000, and 999999999.9999999 stays in millions as
// 1000.000M. A fraction cut from -0.5 leaves its minus sign, while negative zero shows none.
INSTANTIATE_TEST_SUITE_P(
    Edges, DisplayFormatTest,
    ::testing::Values(DisplayCase{999999, "999999"}, DisplayCase{1999999, "1.999M"},
                      // the rounding to 15 significant digits carries into the integer part
                      DisplayCase{999999.9999999999, "1000000"}, DisplayCase{999999999.9999999, "1000.000M"},
                      DisplayCase{123456789012345678.0, "123.456Qa"}, DisplayCase{-0.0, "0"},
                      DisplayCase{-0.5, "-0"}, DisplayCase{-5e12, "-5000000000000"},
                      DisplayCase{-1e20, "-100000000000000000000"},
                      DisplayCase{std::numeric_limits<double>::infinity(), "Infinity"},
                      DisplayCase{-std::numeric_limits<double>::infinity(), "-Infinity"},
                      DisplayCase{std::numeric_limits<double>::quiet_NaN(), "NaN"}),
    ShownName);

TEST(DisplayFormat, TheLargestFiniteAmountIsShownWithoutSuffix) {
    const std::string shown = PlayerProperties::ParseDoubleToString(std::numeric_limits<double>::max());
    // Only 15 significant digits are written and zeros fill the rest: 15 + 294 makes the 309
    // digits of this number.
    EXPECT_EQ(shown, "179769313486232" + std::string(294, '0'));
}

TEST_F(PlayerPropertiesTest, GameClockTruncatesTheUtcSeconds) {
    wall->Set(kDecember23 + 0.999);
    EXPECT_EQ(PlayerProperties::GetCurrentTimeInSeconds(), 1798038245);
    wall->SetLocalOffset(9 * 3600);  // the time zone does not move the game clock
    EXPECT_EQ(PlayerProperties::GetCurrentTimeInSeconds(), 1798038245);
    // Truncation goes toward zero, so -0.5 gives 0 where rounding down would give -1.
    wall->Set(-0.5);
    EXPECT_EQ(PlayerProperties::GetCurrentTimeInSeconds(), 0);
}

// The game clock is an int, and in C++ converting a double beyond its range is undefined. Later
// times therefore have to stop at 2147483647.
TEST_F(PlayerPropertiesTest, GameClockHoldsAtItsLimitAfter2038) {
    wall->Set(2147483647.5);
    EXPECT_EQ(PlayerProperties::GetCurrentTimeInSeconds(), std::numeric_limits<int>::max());
    wall->Set(1e12);
    EXPECT_EQ(PlayerProperties::GetCurrentTimeInSeconds(), std::numeric_limits<int>::max());
}

TEST_F(PlayerPropertiesTest, OfflinePeriodAndEarnings) {
    SaveData& record = SaveData::current();
    record.CookiePerSecond = 12.5;
    record.CookieDoughPerSecond = 2;
    record.LastSavedTime = static_cast<int>(kDecember23) - 3600;
    // An hour away at 12.5 cookies a second makes 45000, and at 2 dough a second 7200. These are
    // the full products; no share is taken off at this point.
    EXPECT_EQ(PlayerProperties::GetOfflineTimeInSeconds(), 3600);
    EXPECT_EQ(PlayerProperties::GetOfflineCookies(), 45000);
    EXPECT_EQ(PlayerProperties::GetOfflineCookieDough(), 7200);

    // The save now lies 60 seconds in the future. A negative period would take cookies away, so it
    // counts as 0 and the earnings follow.
    record.LastSavedTime = static_cast<int>(kDecember23) + 60;  // the device clock moved back
    EXPECT_EQ(PlayerProperties::GetOfflineTimeInSeconds(), 0);
    EXPECT_EQ(PlayerProperties::GetOfflineCookies(), 0);

    // The difference to this stamp is 3945521893 seconds, more than an int can hold. The result is
    // 0 and not a wrapped or enormous period.
    record.LastSavedTime = std::numeric_limits<int>::min();  // a stamp no save ever wrote
    EXPECT_EQ(PlayerProperties::GetOfflineTimeInSeconds(), 0);
}

TEST_F(PlayerPropertiesTest, GameClockValuesTurnIntoLocalTime) {
    // Five hours behind UTC, 15:04:05 becomes 10:04:05 in the morning. Turning the result back
    // into UTC below has to undo exactly this shift.
    wall->SetLocalOffset(-5 * 3600);
    const DateTime local = PlayerProperties::ConvertTimeInSecondsToDateTime(1798038245);
    EXPECT_EQ(local.kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToString(), "12/23/2026 10:04:05 AM");
    EXPECT_EQ(local.ToUniversalTime(), DateTime(2026, 12, 23, 15, 4, 5, DateTimeKind::Utc));
    EXPECT_EQ(PlayerProperties::ConvertTimeInSecondsToDateTime(0).ToUniversalTime(), DateTime::UnixEpoch());
}

TEST_F(PlayerPropertiesTest, MidnightIsUtcWhateverTheLocalDate) {
    // 1797984000 is midnight UTC at the start of December 23, so the clock stands half an hour
    // before the day changes.
    wall->Set(1797984000 - 1800);     // 2026-12-22 23:30 UTC
    wall->SetLocalOffset(9 * 3600);   // shortly after local midnight, ahead of UTC: 12/23 08:30
    const DateTime midnight = PlayerProperties::GetDateTimeAtMidnight();
    EXPECT_EQ(midnight, DateTime(2026, 12, 22, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(midnight.kind(), DateTimeKind::Utc);
    // The local date is already the 23rd at the same moment, which shows that the midnight above
    // did not come from it.
    EXPECT_EQ(DateTime::Now().ToShortDateString(), "12/23/2026");

    // The opposite case: UTC has entered the 23rd while the local date is still the 22nd.
    wall->Set(1797984000 + 1800);     // 2026-12-23 00:30 UTC
    wall->SetLocalOffset(-3600);      // still 12/22 behind UTC
    EXPECT_EQ(PlayerProperties::GetDateTimeAtMidnight(), DateTime(2026, 12, 23, 0, 0, 0, DateTimeKind::Utc));
}

TEST_F(PlayerPropertiesTest, MidnightOfADateKeepsItsKindAndAnyRemainderBelowAMillisecond) {
    const DateTime local(2027, 3, 1, 17, 45, 30, DateTimeKind::Local);
    // The 250 milliseconds are cleared along with the time of day, but the 1234 ticks are less
    // than a millisecond and stay in the result. Date() clears them too, so the two are not
    // interchangeable in comparisons.
    const DateTime withTicks = local + std::chrono::milliseconds(250) + DateTime::Ticks(1234);
    const DateTime midnight = PlayerProperties::GetDateTimeAtMidnight(withTicks);
    EXPECT_EQ(midnight.kind(), DateTimeKind::Local);
    EXPECT_EQ(midnight, DateTime(2027, 3, 1, 0, 0, 0, DateTimeKind::Local) + DateTime::Ticks(1234));
    EXPECT_EQ(midnight.Date(), DateTime(2027, 3, 1, 0, 0, 0, DateTimeKind::Local));
}

TEST_F(PlayerPropertiesTest, TodayIsTheUtcDateOfTheShortDateText) {
    // Fourteen hours ahead, the local time is 05:04:05 on the 24th, yet only the UTC date counts
    // as today.
    wall->SetLocalOffset(14 * 3600);  // the player's calendar shows 12/24 already
    EXPECT_TRUE(PlayerProperties::IsToday(std::string("12/23/2026")));
    EXPECT_FALSE(PlayerProperties::IsToday(std::string("12/24/2026")));
    EXPECT_FALSE(PlayerProperties::IsToday(std::string("12/22/2026")));
    // A missing date or one in another layout is simply not today; the call raises no error for
    // it.
    EXPECT_FALSE(PlayerProperties::IsToday(std::nullopt));
    EXPECT_FALSE(PlayerProperties::IsToday(std::string("23.12.2026")));
    EXPECT_FALSE(PlayerProperties::IsToday(std::string("")));
}

// The percentage in the gain messages is fixed text. Only the amount is filled in, so the caller
// passes it already formatted and already reduced if it should be.
TEST(PlayerMessage, TextsFillTheirArgument) {
    using namespace PlayerMessage;
    EXPECT_EQ(Format(OFFLINE_TIME_MESSAGE, {"3600"}), "You were offline for 3600 seconds and gained : ");
    EXPECT_EQ(Format(OFFLINE_GAINED_MESSAGE, {"1.234M"}), "+1.234M\n(50%)");
    EXPECT_EQ(Format(OFFLINE_MONEY_GAINED_MESSAGE, {"12"}), "+12\n(50%)");
    EXPECT_EQ(Format(GAME_CPS_MESSAGE, {"5"}), "(5/s)");
    EXPECT_EQ(Format(GAME_CDPS_MESSAGE, {"2.500T"}), "(2.500T/s)");
    EXPECT_EQ(Format(CM_STOCK_PRICE_MESSAGE, {"5"}), "C5");
    EXPECT_EQ(Format(CM_TOTAL_VALUE_MESSAGE, {"40"}), "C40");
    EXPECT_EQ(Format(CM_SHARE_OWNED_MESSAGE, {"8"}), "8");
}

TEST(PlayerMessage, FormatPlacesEveryArgumentAndKeepsWhatItCannotFill) {
    using PlayerMessage::Format;
    EXPECT_EQ(Format("x2 Bonus: {0}:{1}", {"15", "00"}), "x2 Bonus: 15:00");
    // Arguments are chosen by index, so they may appear in any order and more than once.
    EXPECT_EQ(Format("{1}{0}{1}", {"a", "b"}), "bab");
    // Doubled braces stand for a single literal brace and are not taken as a placeholder.
    EXPECT_EQ(Format("{{0}} {0}", {"x"}), "{0} x");
    // An index without an argument, a name in place of an index and a brace that is never closed
    // all stay in the text as written.
    EXPECT_EQ(Format("{2} {x} {0", {"a"}), "{2} {x} {0");
    EXPECT_EQ(Format("{0}", {}), "{0}");
}

}  // namespace
}  // namespace bakehouse
