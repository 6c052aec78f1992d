// A file dropped on the game: a save text or a save as the game writes it. Any content is
// either refused with a reason or offered as a record that a load would take as it stands;
// a save's bytes are offered exactly when a load takes them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz_checks.hpp"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const bakehouse::SaveReading reading = bakehouse::ReadSaveFileContent(bytes);
    fuzz_checks::CheckOffered(reading);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto first = std::find_if_not(text.begin(), text.end(), IsSpace);
    if (std::string_view(first, text.end()).starts_with(bakehouse::kSaveTextPrefix)) return 0;
    if ((reading.record != nullptr) != fuzz_checks::LoadsAsTheyStand(bytes))
        fuzz_checks::Fail("a dropped save and a load of the same bytes disagree\n");
    return 0;
}
