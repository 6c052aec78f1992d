// An imported text goes through the load's own decoding and value rules. Any text either
// is refused or gives a record that, written as a save, loads with nothing to hold; and
// the text the game makes of any bytes is offered exactly when a load would take those
// bytes as they stand.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz_checks.hpp"

using fuzz_checks::CheckOffered;
using fuzz_checks::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckOffered(bakehouse::ReadSaveText(std::string_view(reinterpret_cast<const char*>(data), size)));

    const bakehouse::SaveReading carried = bakehouse::ReadSaveText(bakehouse::EncodeSaveText(bytes));
    CheckOffered(carried);
    if ((carried.record != nullptr) != fuzz_checks::LoadsAsTheyStand(bytes))
        Fail("a text and a load of the same bytes disagree\n");
    return 0;
}
