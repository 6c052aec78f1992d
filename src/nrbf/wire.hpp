#pragma once

// Wire constants shared by the reader and the writer; not part of the public surface.

#include <cstddef>
#include <cstdint>

#include "nrbf/model.hpp"

namespace nrbf::wire {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

inline constexpr std::int32_t kMajorVersion = 1;
inline constexpr std::int32_t kMinorVersion = 0;
// Remoting header id; BinaryFormatter always writes -1.
inline constexpr std::int32_t kHeaderId = -1;

// A null run longer than this is written as ObjectNullMultiple rather than ObjectNullMultiple256.
inline constexpr std::size_t kMaxShortNullRun = 255;

// A primitive that may be written raw: every PrimitiveType but Null and String.
inline bool IsRawPrimitive(PrimitiveType type) {
    const auto value = static_cast<std::uint8_t>(type);
    return value >= 1 && value <= 16 && value != 4;
}

// The fewest bytes a raw primitive of that type takes (Char and Decimal vary).
inline std::size_t MinimumSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 1;
    }
}

inline bool IsKnown(ArrayShape shape) {
    return static_cast<std::uint8_t>(shape) <= static_cast<std::uint8_t>(ArrayShape::RectangularOffset);
}

// The *Offset shapes carry one lower bound per dimension.
inline bool HasLowerBounds(ArrayShape shape) {
    return shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
           shape == ArrayShape::RectangularOffset;
}

// Rectangular arrays have 1 to 32 dimensions, as .NET allows; the others have one.
inline bool RankFits(ArrayShape shape, std::int64_t rank) {
    const bool rectangular = shape == ArrayShape::Rectangular || shape == ArrayShape::RectangularOffset;
    return rectangular ? rank >= 1 && rank <= 32 : rank == 1;
}

}  // namespace nrbf::wire
