// Any bytes either give no record or a record that encodes and decodes back to
// the same content.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "state/save_codec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto record = bakehouse::DecodeSaveData(std::span(data, size));
    if (!record) return 0;
    const auto again = bakehouse::DecodeSaveData(bakehouse::EncodeSaveData(*record));
    if (!again || !bakehouse::SameContent(*record, *again)) {
        std::fputs("a decoded record does not survive encoding\n", stderr);
        std::abort();
    }
    return 0;
}
