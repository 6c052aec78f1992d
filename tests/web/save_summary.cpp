// Reads a save the browser test took out of the page's storage, through the game's own
// save reader (a save file, or a save text as the game exports it), and prints what the
// test looks at as one line of JSON; exit status 1 when the game would refuse it.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "state/save_text.hpp"
#include "web/save_summary.hpp"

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
    std::printf("%s\n", bakehouse::web_test::SummaryJson(*reading.record).c_str());
    return 0;
}
