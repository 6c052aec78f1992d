// Reads a save the browser test took out of the page's storage, through the game's own
// save reader (a save file, or a save text as the game exports it), and prints what the
// test looks at as one line of JSON; exit status 1 when the game would refuse it.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "state/save_text.hpp"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: bakehouse_save_summary FILE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const bakehouse::SaveReading reading = bakehouse::ReadSaveFileContent(bytes);
    if (!reading.record) {
        std::fprintf(stderr, "refused: %s\n", reading.problem.c_str());
        return 1;
    }
    const bakehouse::SaveData& save = *reading.record;
    double shopLevels = 0;
    if (save.shopElements)
        for (const auto& element : *save.shopElements)
            if (element) shopLevels += element->Level;
    // Statistic 0 counts the taps on the cookie.
    double taps = 0;
    if (save.statisticElements)
        for (const auto& statistic : *save.statisticElements)
            if (statistic && statistic->Id == 0) taps = statistic->StatisticProgress;
    std::printf("{\"cookies\": %.17g, \"taps\": %.17g, \"spent\": %.17g, \"shopLevels\": %.17g, \"lastSaved\": %d, "
                "\"cookiesPerSecond\": %.17g, \"lastOfflineCookie\": %.17g}\n",
                save.CookieCount, taps, save.CookieSpent, shopLevels, save.LastSavedTime, save.CookiePerSecond,
                save.LastOfflineCookie);
    return 0;
}
