// settings.ini as anyone may edit it: any text gives choices, each line it skips is one of
// the text's, and the file the game writes of those choices reads back to the same
// choices with nothing skipped.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_checks.hpp"
#include "state/preferences.hpp"

using fuzz_checks::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<int> skipped;
    const bakehouse::Preferences read = bakehouse::PreferencesFile::Decode(text, &skipped);
    std::size_t lines = 1;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    int previous = 0;
    for (const int line : skipped) {
        if (line <= previous || static_cast<std::size_t>(line) > lines) Fail("a skipped line is not one of the text's\n");
        previous = line;
    }
    std::vector<int> again;
    if (bakehouse::PreferencesFile::Decode(bakehouse::PreferencesFile::Encode(read), &again) != read || !again.empty())
        Fail("the file written of the choices does not read back clean\n");
    return 0;
}
