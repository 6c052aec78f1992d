// Any bytes either give no record or a record whose encoding decodes to a record
// with the very same encoding (bytes, not ==, so NaN amounts compare too).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "state/save_codec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto record = bakehouse::DecodeSaveData(std::span(data, size));
    if (!record) return 0;
    const auto encoded = bakehouse::EncodeSaveData(*record);
    const auto again = bakehouse::DecodeSaveData(encoded);
    if (!again || bakehouse::EncodeSaveData(*again) != encoded) {
        std::fputs("a decoded record does not survive encoding\n", stderr);
        std::abort();
    }
    return 0;
}
