#pragma once
// What the save-door targets check alike; a failed check ends the run for libFuzzer to keep.

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <span>

#include "state/playable_ranges.hpp"
#include "state/save_codec.hpp"
#include "state/save_text.hpp"

namespace fuzz_checks {

[[noreturn]] inline void Fail(const char* what) {
    std::fputs(what, stderr);
    std::abort();
}

// A refusal gives the player a reason; an offered record, written as a save, loads with
// nothing held or refused, as a load would take it.
inline void CheckOffered(const bakehouse::SaveReading& reading) {
    if (!reading.record) {
        if (reading.problem.empty()) Fail("a refusal says nothing to the player\n");
        return;
    }
    bakehouse::SaveRepairs repairs;
    const auto again = bakehouse::DecodePlayableSave(bakehouse::EncodeSaveData(*reading.record), nullptr, &repairs);
    if (!again || !repairs.empty() || !repairs.corrected.empty())
        Fail("an offered record holds what a load would hold or refuse\n");
}

// Whether a load takes these bytes as they stand.
inline bool LoadsAsTheyStand(std::span<const std::uint8_t> bytes) {
    bakehouse::SaveRepairs repairs;
    return bakehouse::DecodePlayableSave(bytes, nullptr, &repairs) && repairs.empty();
}

}  // namespace fuzz_checks
