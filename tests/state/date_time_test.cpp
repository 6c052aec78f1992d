/*
 * Checks DateTime's calendar fields, its two text forms and its conversion between UTC and local
 * time. Plain arithmetic and text need no clock, but Now, UtcNow and zone conversion read the wall
 * clock installed through engine::Time::UseWallClock, which the whole process shares. Tests that
 * install a fake therefore pass nullptr afterwards, so that later tests do not run on it.
 */
#include "state/date_time.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/clock.hpp"
#include "support/fake_clocks.hpp"

namespace bakehouse {
namespace {

using std::chrono::days;
using std::chrono::hours;

TEST(DateTime, CalendarComponents) {
    const DateTime moment = DateTime(2028, 2, 29, 23, 59, 58, DateTimeKind::Utc) + std::chrono::milliseconds(987);
    EXPECT_EQ(moment.Year(), 2028);
    EXPECT_EQ(moment.Month(), 2);
    EXPECT_EQ(moment.Day(), 29);
    EXPECT_EQ(moment.Hour(), 23);
    EXPECT_EQ(moment.Minute(), 59);
    EXPECT_EQ(moment.Second(), 58);
    EXPECT_EQ(moment.Millisecond(), 987);
    EXPECT_EQ(moment.Date(), DateTime(2028, 2, 29, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ((moment + days(1)).Date(), DateTime(2028, 3, 1, 0, 0, 0, DateTimeKind::Utc));
    // 2026 is not a leap year, so 28 February and 1 March are one day apart; the 2028 case above
    // has to pass through the 29th instead.
    EXPECT_EQ(DateTime(2026, 3, 1, 0, 0, 0, DateTimeKind::Utc) - DateTime(2026, 2, 28, 0, 0, 0, DateTimeKind::Utc),
              days(1));
    // A change to the length of a tick or to the point the count starts from would show here.
    EXPECT_EQ(DateTime::UnixEpoch().ticks(), DateTime::Ticks(621355968000000000));
}

TEST(DateTime, ShortDateIsMonthDayYearWithoutLeadingZeros) {
    EXPECT_EQ(DateTime(2026, 12, 23, 15, 4, 5, DateTimeKind::Utc).ToShortDateString(), "12/23/2026");
    EXPECT_EQ(DateTime(2027, 1, 5, 0, 0, 0, DateTimeKind::Utc).ToShortDateString(), "1/5/2027");
}

TEST(DateTime, ShortDateReadsBackToMidnightOfThatDay) {
    for (const DateTime& day : {DateTime(2026, 12, 23, 15, 4, 5, DateTimeKind::Utc),
                                DateTime(2027, 1, 5, 0, 0, 0, DateTimeKind::Utc),
                                DateTime(2028, 2, 29, 23, 59, 59, DateTimeKind::Utc)}) {
        const auto parsed = DateTime::ParseShortDate(day.ToShortDateString(), DateTimeKind::Utc);
        ASSERT_TRUE(parsed) << day.ToShortDateString();
        EXPECT_EQ(*parsed, day.Date());
        EXPECT_EQ(parsed->kind(), DateTimeKind::Utc);
    }
    // Reading accepts leading zeros although writing leaves them out, and the result takes its
    // kind from the argument because the text carries none.
    EXPECT_EQ(DateTime::ParseShortDate("01/05/2027", DateTimeKind::Local),
              DateTime(2027, 1, 5, 0, 0, 0, DateTimeKind::Local));
}

TEST(DateTime, TextsThatAreNotAShortDateReadAsNothing) {
    // Reading is strict: month and day must exist in that year (2/29/2027 does not), the
    // separators must be slashes, and nothing may stand before or after the date. The year needs
    // four digits, and 0999 is refused even so.
    for (const char* text : {"", "12/23", "12/23/", "13/1/2026", "0/1/2026", "2/30/2026", "2/29/2027", "12/0/2026",
                             "12-23-2026", "23.12.2026", "2026-12-23", "12/23/26", "12/23/20266", " 12/23/2026",
                             "12/23/2026 ", "12/23/2026 3:04:05 PM", "123/1/2026", "1/123/2026", "a/b/cdef",
                             "12/23/0999", "-1/2/2026"}) {
        EXPECT_FALSE(DateTime::ParseShortDate(text, DateTimeKind::Utc)) << '"' << text << '"';
    }
}

TEST(DateTime, DefaultTextIsTheUnitedStatesDateAndTwelveHourTime) {
    EXPECT_EQ(DateTime(2026, 12, 23, 15, 4, 5, DateTimeKind::Local).ToString(), "12/23/2026 3:04:05 PM");
    // Hour 0 is written as 12 AM and hour 12 as 12 PM; a bare remainder by 12 would print 0 for
    // both.
    EXPECT_EQ(DateTime(2027, 1, 5, 0, 7, 9, DateTimeKind::Local).ToString(), "1/5/2027 12:07:09 AM");
    EXPECT_EQ(DateTime(2027, 1, 5, 12, 0, 0, DateTimeKind::Local).ToString(), "1/5/2027 12:00:00 PM");
    EXPECT_EQ(DateTime(2027, 1, 5, 11, 59, 59, DateTimeKind::Local).ToString(), "1/5/2027 11:59:59 AM");
}

class DateTimeZoneTest : public ::testing::Test {
protected:
    // The quarter second is exact in a double, so the 250 milliseconds expected below need no
    // tolerance.
    std::shared_ptr<engine::FakeWallClock> wall = std::make_shared<engine::FakeWallClock>(1798038245.25);
    void SetUp() override { engine::Time::UseWallClock(wall); }
    void TearDown() override { engine::Time::UseWallClock(nullptr); }
};

TEST_F(DateTimeZoneTest, NowFollowsTheWallClockAndItsTimeZone) {
    wall->SetLocalOffset(5 * 3600 + 1800);
    const DateTime utc = DateTime::UtcNow();
    EXPECT_EQ(utc, DateTime(2026, 12, 23, 15, 4, 5, DateTimeKind::Utc) + std::chrono::milliseconds(250));
    EXPECT_EQ(utc.kind(), DateTimeKind::Utc);
    const DateTime local = DateTime::Now();
    EXPECT_EQ(local.kind(), DateTimeKind::Local);
    // Subtraction compares the clock readings as they stand, whatever their kinds, so the result
    // is the zone offset and not zero.
    EXPECT_EQ(local - utc, hours(5) + std::chrono::minutes(30));
    EXPECT_EQ(local.ToString(), "12/23/2026 8:34:05 PM");
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToLocalTime(), local);
    EXPECT_EQ(utc.ToUniversalTime(), utc);
}

// Local time that changes its offset at a given UTC instant, like a daylight-saving switch.
class SwitchingWallClock final : public engine::WallClock {
public:
    double UtcNowSeconds() const override { return 0; }
    // The switch instant itself already has the later offset, since the comparison is strict.
    int LocalOffsetSeconds(double utcSeconds) const override { return utcSeconds < switchAt ? 3600 : 7200; }
    double switchAt = 1000000;
};

TEST(DateTime, ConversionUsesTheOffsetInForceAtThatInstant) {
    auto clock = std::make_shared<SwitchingWallClock>();
    engine::Time::UseWallClock(clock);
    const DateTime before = DateTime::UnixEpoch() + std::chrono::seconds(1000000 - 10);
    const DateTime after = DateTime::UnixEpoch() + std::chrono::seconds(1000000 + 10);
    EXPECT_EQ(before.ToLocalTime() - before, hours(1));
    EXPECT_EQ(after.ToLocalTime() - after, hours(2));
    // The way back is the hard one. 999990 UTC becomes local 1003590; looking up the offset with
    // that local number would find 7200 and land an hour early, so the conversion has to settle on
    // the offset that held at the UTC instant.
    EXPECT_EQ(before.ToLocalTime().ToUniversalTime(), before);
    EXPECT_EQ(after.ToLocalTime().ToUniversalTime(), after);
    // The checks above are EXPECT, which never leave a test early, so the clock is put back even
    // when one fails.
    engine::Time::UseWallClock(nullptr);
}

}  // namespace
}  // namespace bakehouse
