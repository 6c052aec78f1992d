/*
 * Converts between tick counts since year one, calendar fields, Unix seconds and short-date text.
 * The engine's wall clock supplies both the current UTC time and the zone offset, and Now() is
 * UtcNow() shifted by that offset. Calendar getters split the ticks with floor into a day and a
 * time within that day. Parsing consumes a string view from the front, piece by piece, and yields
 * a value only if nothing is left over.
 */
#include "state/date_time.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/clock.hpp"

namespace bakehouse {
namespace {

using namespace std::chrono;

constexpr sys_days kYearOne = sys_days(year{1} / January / 1);
constexpr sys_days kUnixEpoch = sys_days(year{1970} / January / 1);
// Exclusive end of the range: the last tick allowed is the one just before it.
constexpr sys_days kYearTenThousand = sys_days(year{10000} / January / 1);

DateTime::Ticks TicksOf(sys_days day) { return duration_cast<DateTime::Ticks>(day - kYearOne); }

// A wall clock outside the years 1 to 9999 reads as the nearest end of that range. Whole
// seconds and the fraction are taken apart, since ticks of today overflow a double's
// exact integers.
DateTime::Ticks TicksFromUnixSeconds(double unixSeconds) {
    const double earliest = duration<double>(kYearOne - kUnixEpoch).count();
    const double latest = duration<double>(kYearTenThousand - kUnixEpoch).count();
    // Written as a negated "greater than" so that NaN, which fails each comparison, also ends up
    // at year one instead of reaching the integer casts below.
    if (!(unixSeconds > earliest)) return DateTime::Ticks(0);
    if (!(unixSeconds < latest)) return TicksOf(kYearTenThousand) - DateTime::Ticks(1);
    // Floor, not truncation, keeps the fraction non-negative before 1970: -0.25 splits into -1
    // whole second and 7,500,000 ticks.
    const double whole = std::floor(unixSeconds);
    const auto fraction = static_cast<std::int64_t>(std::floor((unixSeconds - whole) * 1e7));
    return TicksOf(kUnixEpoch) + seconds(static_cast<std::int64_t>(whole)) + DateTime::Ticks(fraction);
}

// The double rounds off the finest ticks, which is harmless here because the result only serves to
// look up an offset and is never turned back into ticks.
double UnixSecondsOf(DateTime::Ticks ticks) {
    return duration<double>(ticks - TicksOf(kUnixEpoch)).count();
}

year_month_day CalendarDate(DateTime::Ticks ticks) { return year_month_day(kYearOne + floor<days>(ticks)); }

// Floor rounds towards earlier days, so the result stays within 0 to 24 hours even for negative
// ticks.
DateTime::Ticks TimeOfDay(DateTime::Ticks ticks) { return ticks - floor<days>(ticks); }

DateTime::Ticks OffsetAt(double utcSeconds) {
    return duration_cast<DateTime::Ticks>(seconds(engine::Time::Wall().LocalOffsetSeconds(utcSeconds)));
}

// Reads `minDigits` to `maxDigits` decimal digits at the front of `text` and moves past them.
std::optional<int> TakeNumber(std::string_view& text, std::size_t minDigits, std::size_t maxDigits) {
    std::size_t length = 0;
    while (length < text.size() && length < maxDigits && text[length] >= '0' && text[length] <= '9') ++length;
    // On failure the view is left unmoved. Digits beyond `maxDigits` stay in it, so "123/" read as
    // a month gives 12 and then fails at the slash.
    if (length < minDigits) return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + length, value);
    text.remove_prefix(length);
    return value;
}

bool TakeSlash(std::string_view& text) {
    if (text.empty() || text.front() != '/') return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

// Nothing is range-checked; an hour of 24 simply carries into the next day.
DateTime::DateTime(int yearValue, int monthValue, int dayValue, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(TicksOf(sys_days(year{yearValue} / static_cast<unsigned>(monthValue) / static_cast<unsigned>(dayValue))) +
             duration_cast<Ticks>(hours(hour) + minutes(minute) + seconds(second))),
      kind_(kind) {}

DateTime DateTime::UtcNow() { return {TicksFromUnixSeconds(engine::Time::Wall().UtcNowSeconds()), DateTimeKind::Utc}; }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::UnixEpoch() { return {TicksOf(kUnixEpoch), DateTimeKind::Utc}; }

int DateTime::Year() const { return static_cast<int>(CalendarDate(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CalendarDate(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CalendarDate(ticks_).day())); }
int DateTime::Hour() const { return static_cast<int>(duration_cast<hours>(TimeOfDay(ticks_)).count()); }
// Minutes since midnight, less the full hours: 15:04 is 904 minutes, and 904 % 60 is 4.
int DateTime::Minute() const { return static_cast<int>(duration_cast<minutes>(TimeOfDay(ticks_)).count() % 60); }
int DateTime::Second() const { return static_cast<int>(duration_cast<seconds>(TimeOfDay(ticks_)).count() % 60); }
int DateTime::Millisecond() const {
    return static_cast<int>(duration_cast<milliseconds>(TimeOfDay(ticks_)).count() % 1000);
}

DateTime DateTime::Date() const { return {floor<days>(ticks_), kind_}; }

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return {ticks_ + OffsetAt(UnixSecondsOf(ticks_)), DateTimeKind::Local};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // The offset belongs to the UTC instant, which is what we are looking for: take it at
    // the instant the current offset points to.
    const double localSeconds = UnixSecondsOf(ticks_);
    // Reads local time as if it were UTC, so it can miss by one zone change. Say the offset goes
    // from -5 to -4 hours at 07:00 UTC: local 03:30 first gives -5, which points to 08:30 UTC,
    // where the offset is -4, so the result is 07:30 UTC.
    const Ticks firstGuess = OffsetAt(localSeconds);
    const Ticks offset = OffsetAt(UnixSecondsOf(ticks_ - firstGuess));
    return {ticks_ - offset, DateTimeKind::Utc};
}

std::string DateTime::ToShortDateString() const {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d/%d", Month(), Day(), Year());
    return text;
}

std::optional<DateTime> DateTime::ParseShortDate(std::string_view text, DateTimeKind kind) {
    const auto monthValue = TakeNumber(text, 1, 2);
    if (!monthValue || !TakeSlash(text)) return std::nullopt;
    const auto dayValue = TakeNumber(text, 1, 2);
    if (!dayValue || !TakeSlash(text)) return std::nullopt;
    const auto yearValue = TakeNumber(text, 4, 4);
    // Four digits are required, so the 1000 limit turns away years padded with zeros, such as
    // "0999". Trailing text fails too.
    if (!yearValue || !text.empty() || *yearValue < 1000) return std::nullopt;
    const year_month_day date(year{*yearValue}, month(static_cast<unsigned>(*monthValue)),
                              day(static_cast<unsigned>(*dayValue)));
    // Catches month 0 or 13 and days the month lacks: 2/29/2027 is refused, 2/29/2028 passes.
    if (!date.ok()) return std::nullopt;
    return DateTime(TicksOf(sys_days(date)), kind);
}

std::string DateTime::ToString() const {
    const int hour = Hour();
    // Hours 0 and 12 both show as 12, and 15 shows as 3.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[64];
    std::snprintf(text, sizeof text, "%s %d:%02d:%02d %s", ToShortDateString().c_str(), hour12, Minute(), Second(),
                  hour < 12 ? "AM" : "PM");
    return text;
}

}  // namespace bakehouse
