#include "state/player_properties.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/parse_double.hpp"
#include "state/number_notation.hpp"

namespace bakehouse::PlayerProperties {
namespace {

using namespace std::chrono;

struct Suffix {
    double threshold;
    std::string_view text;
    std::ptrdiff_t droppedDigits;
};

constexpr std::array<Suffix, 10> kSuffixes{{
    {1e33, "Dec", 30},
    {1e30, "No", 27},
    {1e27, "Oc", 24},
    {1e24, "Sp", 21},
    {1e21, "Sx", 18},
    {1e18, "Qi", 15},
    {1e15, "Qa", 12},
    {1e12, "T", 9},
    {1e9, "B", 6},
    {1e6, "M", 3},
}};

constexpr int kSignificantDigits = 15;

// The suffix an amount is written with; none below one million (nor for the largest double,
// which is written whole).
const Suffix* SuffixOf(double value) {
    if (!(value < std::numeric_limits<double>::max())) return nullptr;
    for (const Suffix& suffix : kSuffixes)
        if (value >= suffix.threshold) return &suffix;
    return nullptr;
}

// A stored day up to this far ahead is a clock set back, and is waited for; one further
// ahead was written by a clock set forward (a trip of a year or more).
constexpr days kLongestClockSetBack{183};

}  // namespace

int GetCurrentTimeInSeconds() {
    const double seconds = duration<double>(DateTime::UtcNow() - DateTime::UnixEpoch()).count();
    // Truncation toward zero; out of range, the clock holds at its limit instead of
    // converting into undefined behaviour.
    constexpr double kLargest = std::numeric_limits<int>::max();
    constexpr double kSmallest = std::numeric_limits<int>::min();
    if (!(seconds < kLargest)) return std::numeric_limits<int>::max();
    if (!(seconds > kSmallest)) return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}

std::string UtcFileStamp(int timeInSeconds) {
    const std::time_t seconds = timeInSeconds;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return stamp;
}

DateTime ConvertTimeInSecondsToDateTime(int timeInSeconds) {
    return (DateTime::UnixEpoch() + duration_cast<DateTime::Ticks>(seconds(timeInSeconds))).ToLocalTime();
}

DateTime GetDateTimeAtMidnight() { return GetDateTimeAtMidnight(DateTime::UtcNow()); }

DateTime GetDateTimeAtMidnight(const DateTime& date) {
    return date - hours(date.Hour()) - minutes(date.Minute()) - seconds(date.Second()) -
           milliseconds(date.Millisecond());
}

bool IsTrustedTime(int timeInSeconds) {
    constexpr std::int64_t kDay = 86400;
    return timeInSeconds >= kGameEpoch && timeInSeconds <= std::int64_t{GetCurrentTimeInSeconds()} + kDay;
}

int GetOfflineTimeInSeconds() {
    // A stamp at 0 (a damaged member name) would otherwise credit decades of production.
    const int lastSaved = SaveData::current().LastSavedTime;
    if (!IsTrustedTime(lastSaved)) return 0;
    return std::max(0, GetCurrentTimeInSeconds() - lastSaved);
}

double GetOfflineCookies() { return SaveData::current().CookiePerSecond * GetOfflineTimeInSeconds(); }

double GetOfflineCookieDough() { return SaveData::current().CookieDoughPerSecond * GetOfflineTimeInSeconds(); }

std::optional<DateTime> ReadStoredDay(Text& shortDate) {
    if (!shortDate) return std::nullopt;
    const auto day = DateTime::ParseShortDate(*shortDate, DateTimeKind::Utc);
    if (!day) return std::nullopt;
    const DateTime today = GetDateTimeAtMidnight().Date();
    if (*day <= today + kLongestClockSetBack) return day;
    shortDate = today.ToShortDateString();
    return today;
}

bool IsToday(const Text& shortDate) {
    if (!shortDate) return false;
    const auto date = DateTime::ParseShortDate(*shortDate, DateTimeKind::Utc);
    return date && *date == GetDateTimeAtMidnight().Date();
}

// Built in one buffer: the shop writes several amounts per row ten times a second.
// std::to_chars rounds to 15 digits exactly as printf does, at a fraction of its cost for
// large amounts.
std::string ParseDoubleToString(double value) {
    if (auto exponentForm = WithExponent(value, CurrentNotation())) return *std::move(exponentForm);
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // "d.dddddddddddddde+XX": the first 15 significant digits and the decimal exponent.
    std::array<char, 32> scientific{};
    const auto written = std::to_chars(scientific.data(), scientific.data() + scientific.size(), std::fabs(value),
                                       std::chars_format::scientific, kSignificantDigits - 1);
    const char* mark = std::find(scientific.data(), written.ptr, 'e');
    int exponent = 0;
    std::from_chars(mark + (mark[1] == '+' ? 2 : 1), written.ptr, exponent);

    // The integer part in plain decimal, later digits as zeros: the fraction is dropped,
    // and only the rounding to 15 digits can carry into the integer part.
    std::array<char, std::numeric_limits<double>::max_exponent10 + 8> text;  // written up to `end`
    char* end = text.data();
    if (value < 0) *end++ = '-';
    if (exponent < 0) *end++ = '0';
    for (int digit = 0; digit <= exponent; ++digit)
        *end++ = digit >= kSignificantDigits ? '0' : scientific[static_cast<std::size_t>(digit == 0 ? 0 : digit + 1)];

    if (const Suffix* suffix = SuffixOf(value)) {
        // Drop the digits below the suffix's unit and keep three of them as decimals.
        end -= suffix->droppedDigits;
        std::copy_backward(end - 3, end, end + 1);
        end[-3] = '.';
        end = std::copy(suffix->text.begin(), suffix->text.end(), end + 1);
    }
    return std::string(text.data(), end);
}

}  // namespace bakehouse::PlayerProperties
