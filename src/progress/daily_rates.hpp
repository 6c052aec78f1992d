#pragma once
// The daily rewards are worth minutes of production. A bakery that makes less than one
// cookie or one dough a second is counted as making ten, so a new player's rewards are
// worth having.

#include "state/save_data.hpp"

namespace bakehouse {

inline double DailyRate(double perSecond) { return perSecond < 1 ? 10 : perSecond; }

// Cookies plus dough that `seconds` of production is worth, by the rule above.
inline double DailyProductionWorth(const SaveData& record, double seconds) {
    return (DailyRate(record.CookiePerSecond) + DailyRate(record.CookieDoughPerSecond)) * seconds;
}

}  // namespace bakehouse
