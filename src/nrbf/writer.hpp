#pragma once

// Writes a Document as one MS-NRBF stream, laid out the way .NET's
// BinaryFormatter lays out the same object graph, so .NET reads it back and a
// stream .NET wrote comes out byte for byte from its decoded document.
//
// The root comes first, then every object it refers to in the order first
// referred to. The first object of each class carries the full member types,
// later ones point back at it. Strings are written in place at first use and
// referred to afterwards; equal texts are written once. Runs of nulls in arrays
// are packed; structs (value_type classes) are written in place with negative ids.

#include <cstdint>
#include <vector>

#include "nrbf/model.hpp"

namespace nrbf {

// Fails when the document cannot be laid out: a root that is not an object, a
// primitive member or element that does not hold a primitive of its declared
// type, a value count that does not match its layout or array lengths, or
// structs nested deeper than kMaxDepth.
Result<std::vector<std::uint8_t>> Write(const Document& document);

}  // namespace nrbf
