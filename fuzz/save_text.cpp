// An imported text goes through the load's own decoding and value rules. Any text either
// is refused or gives a record that, written as a save, loads with nothing to hold; and
// the text the game makes of any bytes is offered exactly when a load would take those
// bytes as they stand.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "state/playable_ranges.hpp"
#include "state/save_codec.hpp"
#include "state/save_text.hpp"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fputs(what, stderr);
    std::abort();
}

void CheckOffered(const bakehouse::SaveReading& reading) {
    if (!reading.record) {
        if (reading.problem.empty()) Fail("a refused text says nothing to the player\n");
        return;
    }
    bakehouse::SaveRepairs repairs;
    const auto again = bakehouse::DecodePlayableSave(bakehouse::EncodeSaveData(*reading.record), nullptr, &repairs);
    if (!again || !repairs.empty() || !repairs.corrected.empty())
        Fail("an offered record holds what a load would hold or refuse\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckOffered(bakehouse::ReadSaveText(std::string_view(reinterpret_cast<const char*>(data), size)));

    const bakehouse::SaveReading carried = bakehouse::ReadSaveText(bakehouse::EncodeSaveText(bytes));
    CheckOffered(carried);
    bakehouse::SaveRepairs repairs;
    const bool loads = bakehouse::DecodePlayableSave(bytes, nullptr, &repairs) && repairs.empty();
    if ((carried.record != nullptr) != loads) Fail("a text and a load of the same bytes disagree\n");
    return 0;
}
