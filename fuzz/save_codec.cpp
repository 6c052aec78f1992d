// Any bytes either give no record or a record whose encoding decodes to a record
// with the very same encoding (bytes, not ==, so NaN amounts compare too). As the game
// loads them (values clamped), a repaired record once written needs no repair again.

#include <cstddef>
#include <cstdint>
#include <span>

#include "state/playable_ranges.hpp"
#include "state/save_codec.hpp"
#include "fuzz_checks.hpp"

using fuzz_checks::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto record = bakehouse::DecodeSaveData(std::span(data, size));
    if (!record) return 0;
    const auto encoded = bakehouse::EncodeSaveData(*record);
    const auto again = bakehouse::DecodeSaveData(encoded);
    if (!again || bakehouse::EncodeSaveData(*again) != encoded) Fail("a decoded record does not survive encoding\n");

    const auto played = bakehouse::DecodePlayableSave(std::span(data, size), nullptr, nullptr);
    if (!played) Fail("a record that decodes does not load\n");
    bakehouse::SaveRepairs repairs;
    if (!bakehouse::DecodePlayableSave(bakehouse::EncodeSaveData(*played), nullptr, &repairs) || !repairs.empty() ||
        !repairs.corrected.empty())
        Fail("a repaired record needs repair again once written\n");
    return 0;
}
