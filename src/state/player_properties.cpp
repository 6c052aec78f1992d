#include "state/player_properties.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace bakehouse::PlayerProperties {
namespace {

using namespace std::chrono;

struct Suffix {
    double threshold;
    std::string_view text;
    std::size_t droppedDigits;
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

// The integer part of `value` written in plain decimal from its first 15 significant
// digits, later digits as zeros: the fraction is dropped, and only the rounding to 15
// digits can carry into the integer part.
std::string IntegerText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char scientific[64];
    std::snprintf(scientific, sizeof scientific, "%.*e", kSignificantDigits - 1, std::fabs(value));
    // "d.dddddddddddddde+XX"
    std::string digits;
    const char* cursor = scientific;
    for (; *cursor != 'e'; ++cursor)
        if (*cursor != '.') digits += *cursor;
    const int exponent = std::atoi(cursor + 1);
    std::string integer = "0";
    if (exponent >= 0) {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        integer = integerDigits <= digits.size() ? digits.substr(0, integerDigits)
                                                 : digits + std::string(integerDigits - digits.size(), '0');
    }
    return value < 0 ? "-" + integer : integer;
}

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

DateTime ConvertTimeInSecondsToDateTime(int timeInSeconds) {
    return (DateTime::UnixEpoch() + duration_cast<DateTime::Ticks>(seconds(timeInSeconds))).ToLocalTime();
}

DateTime GetDateTimeAtMidnight() { return GetDateTimeAtMidnight(DateTime::UtcNow()); }

DateTime GetDateTimeAtMidnight(const DateTime& date) {
    return date - hours(date.Hour()) - minutes(date.Minute()) - seconds(date.Second()) -
           milliseconds(date.Millisecond());
}

int GetOfflineTimeInSeconds() {
    // The difference wraps as 32-bit arithmetic does, so a damaged stamp far in the past
    // reads as negative, that is as no offline time, rather than as decades of earnings.
    const std::int64_t difference =
        static_cast<std::int64_t>(GetCurrentTimeInSeconds()) - SaveData::current().LastSavedTime;
    const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(difference));
    return wrapped < 0 ? 0 : wrapped;
}

double GetOfflineCookies() { return SaveData::current().CookiePerSecond * GetOfflineTimeInSeconds(); }

double GetOfflineCookieDough() { return SaveData::current().CookieDoughPerSecond * GetOfflineTimeInSeconds(); }

bool IsToday(const Text& shortDate) {
    if (!shortDate) return false;
    const auto date = DateTime::ParseShortDate(*shortDate, DateTimeKind::Utc);
    return date && *date == GetDateTimeAtMidnight().Date();
}

std::string ParseDoubleToString(double value) {
    std::string integer = IntegerText(value);
    if (!(value < std::numeric_limits<double>::max())) return integer;
    for (const Suffix& suffix : kSuffixes) {
        if (value < suffix.threshold) continue;
        integer.resize(integer.size() - suffix.droppedDigits);
        integer.insert(integer.size() - 3, ".");
        return integer + std::string(suffix.text);
    }
    return integer;
}

}  // namespace bakehouse::PlayerProperties
