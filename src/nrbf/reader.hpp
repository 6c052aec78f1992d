#pragma once

// Reads one MS-NRBF stream into a Document.
//
// The bytes are outside input: every length is checked against the bytes left,
// every id against those defined, nesting and array sizes are bounded, and any
// fault comes back as an Error with its byte offset. Reading stops at
// MessageEnd; bytes after it are ignored. References (also forward ones and an
// object's references to itself) are resolved once MessageEnd has been read.

#include <cstddef>
#include <cstdint>
#include <span>

#include "nrbf/model.hpp"

namespace nrbf {

// Records nested inside one another (structs held in place) beyond this depth are refused.
inline constexpr std::size_t kMaxDepth = 64;
// Array elements in one document, all arrays together. A run of nulls costs five
// bytes for any length, so the bytes left cannot bound an array; this does.
inline constexpr std::size_t kMaxArrayElements = std::size_t{1} << 20;

Result<Document> Read(std::span<const std::uint8_t> bytes);

}  // namespace nrbf
