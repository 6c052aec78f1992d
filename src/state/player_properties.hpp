#pragma once
// The game clock, the offline period, the calendar days of the daily features and the one
// display format of amounts. The game clock counts whole seconds since
// 1970-01-01 00:00:00 UTC in 32 bits, whatever the device's time zone; every stored
// time of the record is such a value. Days, today and midnight are UTC ones.

#include <optional>
#include <string>

#include "state/date_time.hpp"
#include "state/save_data.hpp"

namespace bakehouse::PlayerProperties {

// The game clock now. It stops at its largest value (2038-01-19) rather than wrapping.
int GetCurrentTimeInSeconds();
// The game-clock instant as the device's local time.
DateTime ConvertTimeInSecondsToDateTime(int timeInSeconds);
// "YYYYMMDD-HHMMSS" of a game-clock instant in UTC, for the names of files.
std::string UtcFileStamp(int timeInSeconds);
// The start of the current UTC day.
DateTime GetDateTimeAtMidnight();
// The start of the calendar day of `date`, in the same kind.
DateTime GetDateTimeAtMidnight(const DateTime& date);

// No save of the game carries a time before this one (2020-01-01 00:00:00 UTC).
inline constexpr int kGameEpoch = 1577836800;

// Whether a stored time can be believed: not before the game's epoch and not more than a
// day ahead of the clock. Anything else (a damaged stamp, a clock that was set far
// forward and back) is an unknown time.
bool IsTrustedTime(int timeInSeconds);

// Seconds since the current record's LastSavedTime, never negative; none when that
// stamp is not a trusted time.
int GetOfflineTimeInSeconds();
// What the stored rates of the current record yield over the offline period.
double GetOfflineCookies();
double GetOfflineCookieDough();

// True when the short date text names today's UTC date; an absent or unreadable text is
// a day that is not today.
bool IsToday(const Text& shortDate);

// The UTC day a short date text names; nothing when it is absent or unreadable. A clock
// set back (by up to half a year) finds the stored day ahead, and the daily features wait
// for it; a day further ahead came from a clock set far forward: it is taken, and
// rewritten, as today, so that going back to the real day pays nothing twice and blocks
// nothing for years.
std::optional<DateTime> ReadStoredDay(Text& shortDate);

// How every amount is shown: the integer part below one million, above that three
// truncated decimals and a suffix ("1.234M", "2.500T", up to "Dec"), or an exponent
// when the player chose another notation (number_notation.hpp).
std::string ParseDoubleToString(double value);

}  // namespace bakehouse::PlayerProperties
