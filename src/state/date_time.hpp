#pragma once
// A calendar date and time of day in 100-nanosecond ticks since 0001-01-01 00:00:00,
// marked as UTC or local time. Local time follows the engine's wall clock, whose time
// zone a test can fake. Comparisons and differences look at the ticks only, so compare
// values of the same kind.

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bakehouse {

enum class DateTimeKind { Utc, Local };

class DateTime {
public:
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    DateTime() = default;
    DateTime(Ticks sinceYearOne, DateTimeKind kind) : ticks_(sinceYearOne), kind_(kind) {}
    // Month 1-12 and day 1-31; the caller passes a real calendar date.
    DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind);

    static DateTime UtcNow();
    static DateTime Now();  // local time
    static DateTime UnixEpoch();  // 1970-01-01 00:00:00 UTC

    Ticks ticks() const { return ticks_; }
    DateTimeKind kind() const { return kind_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // Midnight of the same calendar day, same kind.
    DateTime Date() const;

    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // Month/day/year without leading zeros, as a United States device writes the short
    // date: "12/23/2026", "1/5/2027". The daily features store dates in this form.
    std::string ToShortDateString() const;
    // The short date back to midnight of that day, or nothing when the text is not a real
    // date in that form.
    static std::optional<DateTime> ParseShortDate(std::string_view text, DateTimeKind kind);
    // The default date and time text of a United States device: "12/23/2026 3:04:05 PM".
    std::string ToString() const;

    DateTime operator+(Ticks span) const { return {ticks_ + span, kind_}; }
    DateTime operator-(Ticks span) const { return {ticks_ - span, kind_}; }
    Ticks operator-(const DateTime& other) const { return ticks_ - other.ticks_; }
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

private:
    Ticks ticks_{0};
    DateTimeKind kind_ = DateTimeKind::Utc;
};

}  // namespace bakehouse
