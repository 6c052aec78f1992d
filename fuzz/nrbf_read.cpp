// Any bytes either fail to read or give a document that writes, reads back and
// writes again to the very same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "nrbf/reader.hpp"
#include "nrbf/writer.hpp"

namespace {

[[noreturn]] void Stop(const char* what, const nrbf::Error* error) {
    std::fprintf(stderr, "%s%s%s\n", what, error ? ": " : "", error ? error->Describe().c_str() : "");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = nrbf::Read(std::span(data, size));
    if (!document) return 0;
    const auto written = nrbf::Write(document.value());
    if (!written) Stop("a document that was read does not write", &written.error());
    const auto reread = nrbf::Read(written.value());
    if (!reread) Stop("written bytes do not read back", &reread.error());
    const auto rewritten = nrbf::Write(reread.value());
    if (!rewritten) Stop("a document read back does not write", &rewritten.error());
    if (rewritten.value() != written.value()) Stop("writing the document read back gives other bytes", nullptr);
    return 0;
}
