#pragma once
// What the browser test compares of a game, as one line of JSON: its cookies, the taps on
// the cookie (statistic 0), the cookies spent, the shop's levels added up, when it was
// last saved, the stored production rate and the last offline credit in cookies.

#include <cstdio>
#include <string>

#include "state/save_data.hpp"

namespace bakehouse::web_test {

inline std::string SummaryJson(const SaveData& save) {
    double shopLevels = 0;
    if (save.shopElements)
        for (const auto& element : *save.shopElements)
            if (element) shopLevels += element->Level;
    double taps = 0;
    if (save.statisticElements)
        for (const auto& statistic : *save.statisticElements)
            if (statistic && statistic->Id == 0) taps = statistic->StatisticProgress;
    char line[384];
    std::snprintf(line, sizeof line,
                  "{\"cookies\": %.17g, \"taps\": %.17g, \"spent\": %.17g, \"shopLevels\": %.17g, \"lastSaved\": %d, "
                  "\"cookiesPerSecond\": %.17g, \"lastOfflineCookie\": %.17g}",
                  save.CookieCount, taps, save.CookieSpent, shopLevels, save.LastSavedTime, save.CookiePerSecond,
                  save.LastOfflineCookie);
    return line;
}

}  // namespace bakehouse::web_test
