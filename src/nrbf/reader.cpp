/*
 * Parses a byte span into a Document in two passes. ReadStream checks the header and consumes
 * records until MessageEnd; ReadObjectRecord dispatches on the record type and recurses through
 * ReadValues for objects held in place. Objects enter the document and an id table as they are
 * met, while a reference leaves a null and a Fixup, because its target may come later.
 * ResolveReferences then fills those slots. Reading methods return false on failure, and the first
 * message given to Fail becomes the result.
 */
#include "nrbf/reader.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "nrbf/wire.hpp"

namespace nrbf {
namespace {

using wire::RecordType;

// Splits the byte into two halves, so 10 prints as 0x0A with its leading zero.
std::string Hex(std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

// A parser for a single run: position_ only moves forward and Run moves the document out, so an
// instance cannot be used again.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    Result<Document> Run() {
        // Both steps return false only by way of Fail, so error_ holds a value here.
        if (!ReadStream() || !ResolveReferences()) return *error_;
        return std::move(document_);
    }

private:
    // A member or element that holds a MemberReference, patched once every object is known.
    struct Fixup {
        // Points at the vector and not at the slot, since the vector may reallocate while later
        // values arrive. The vector itself stays put, being part of an object in one of the
        // document's deques.
        std::vector<Value>* slots;
        std::size_t index;
        std::int32_t id;
        std::size_t offset;
    };

    // Cannot wrap below zero, because position_ advances only after a check that the bytes are
    // there.
    std::size_t Left() const { return bytes_.size() - position_; }

    // Keeps the first error, so a later Fail cannot hide the original cause. It returns false so
    // that callers can fail in one return statement.
    bool Fail(std::size_t offset, std::string message) {
        if (!error_) error_ = Error{offset, std::move(message)};
        return false;
    }

    // Compares with the bytes left instead of adding count to position_, a sum that could
    // overflow.
    bool Need(std::size_t count, const char* what) {
        if (count <= Left()) return true;
        return Fail(position_, std::string("stream ends inside ") + what);
    }

    // Builds the value from single bytes, so the host's byte order and alignment do not matter.
    // The bytes 2C 01 read as a 16-bit number give 0x2C + (0x01 << 8) = 300.
    template <class T>
    bool ReadLittleEndian(T& out, const char* what) {
        using Bits = std::make_unsigned_t<T>;
        if (!Need(sizeof(T), what)) return false;
        Bits bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            // Widening to Bits before the shift lets the last byte of a 64-bit value move up by
            // 56, which an int could not hold. The outer casts undo the promotion to int of the
            // narrower types.
            bits = static_cast<Bits>(bits | static_cast<Bits>(static_cast<Bits>(bytes_[position_ + i]) << (8 * i)));
        }
        position_ += sizeof(T);
        out = static_cast<T>(bits);
        return true;
    }

    bool ReadByte(std::uint8_t& out, const char* what) { return ReadLittleEndian(out, what); }
    bool ReadInt32(std::int32_t& out, const char* what) { return ReadLittleEndian(out, what); }

    // Counts are signed on the wire. Refusing negative ones here lets callers cast to std::size_t
    // without turning -1 into a huge number.
    bool ReadCount(std::int32_t& out, const char* what) {
        const std::size_t at = position_;
        if (!ReadInt32(out, what)) return false;
        if (out < 0) return Fail(at, std::string(what) + " is negative (" + std::to_string(out) + ")");
        return true;
    }

    // LengthPrefixedString: a 7-bit encoded byte count (1 to 5 bytes), then that many bytes.
    bool ReadLengthPrefixedString(std::string& out, const char* what) {
        const std::size_t at = position_;
        std::uint32_t length = 0;
        // Each byte carries seven bits, lowest group first, and its high bit says that another
        // follows: AC 02 gives 0x2C + (2 << 7) = 300.
        for (int shift = 0;; shift += 7) {
            std::uint8_t byte = 0;
            if (!ReadByte(byte, what)) return false;
            // The fifth byte starts at bit 28, so a value up to 0x07 keeps the length within 31
            // bits. A set high bit fails the same test, which ends the loop after five bytes at
            // most.
            if (shift == 28 && byte > 0x07) return Fail(at, std::string("length of ") + what + " is malformed");
            length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        // Tested before the copy, so a false length causes neither a read past the end nor a large
        // allocation.
        if (length > Left()) {
            return Fail(at, std::string("length of ") + what + " (" + std::to_string(length) +
                                ") runs past the end of the stream");
        }
        const auto* first = reinterpret_cast<const char*>(bytes_.data() + position_);
        out.assign(first, length);
        position_ += length;
        return true;
    }

    // A Char is one UTF-8 encoded character of the Basic Multilingual Plane.
    bool ReadChar(Char& out) {
        const std::size_t at = position_;
        std::uint8_t lead = 0;
        if (!ReadByte(lead, "a Char")) return false;
        std::size_t continuation = 0;
        std::uint32_t code = 0;
        std::uint32_t smallest = 0;
        // Leads from 0x80 to 0xC1 are continuation bytes or could only begin overlong forms, and
        // those from 0xF0 lie beyond three-byte sequences; both end in the last branch.
        if (lead < 0x80) {
            code = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            continuation = 1;
            code = lead & 0x1Fu;
            smallest = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            continuation = 2;
            code = lead & 0x0Fu;
            smallest = 0x800;
        } else {
            return Fail(at, "a Char is not one UTF-8 character of the Basic Multilingual Plane");
        }
        for (std::size_t i = 0; i < continuation; ++i) {
            std::uint8_t next = 0;
            if (!ReadByte(next, "a Char")) return false;
            if ((next & 0xC0) != 0x80) return Fail(at, "a Char is not valid UTF-8");
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Refuses overlong forms, such as E0 80 80, which decodes to 0 although three bytes must
        // encode at least 0x800, and the surrogates, which Char does not represent.
        if (code < smallest || (code >= 0xD800 && code <= 0xDFFF)) return Fail(at, "a Char is not valid UTF-8");
        out.code = static_cast<char16_t>(code);
        return true;
    }

    bool ReadBinaryType(BinaryType& out, const char* what) {
        const std::size_t at = position_;
        std::uint8_t code = 0;
        if (!ReadByte(code, what)) return false;
        // The codes run from 0 to PrimitiveArray without a gap, so one upper bound is enough
        // before the cast.
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return Fail(at, std::string(what) + " " + std::to_string(code) + " is unknown");
        }
        out = static_cast<BinaryType>(code);
        return true;
    }

    bool ReadPrimitiveType(PrimitiveType& out, const char* what) {
        const std::size_t at = position_;
        std::uint8_t code = 0;
        if (!ReadByte(code, what)) return false;
        // The enumeration has a fixed underlying type, so it can hold an unlisted code until the
        // check below. After a failure, out keeps the rejected code and must not be used.
        out = static_cast<PrimitiveType>(code);
        if (!wire::IsRawPrimitive(out))
            return Fail(at, std::string(what) + " " + std::to_string(code) + " is not a value type");
        return true;
    }

    // T picks the variant's alternative as well as the width, so it must be exactly one of the
    // types listed in Primitive.
    template <class T>
    bool ReadNumber(Primitive& out) {
        T value{};
        if (!ReadLittleEndian(value, "a primitive value")) return false;
        out = value;
        return true;
    }

    // Goes through an integer of the same width, because ReadLittleEndian relies on
    // make_unsigned_t, which does not accept floating-point types. Bits must match the size of
    // Float.
    template <class Float, class Bits>
    bool ReadFloat(Primitive& out) {
        Bits bits = 0;
        if (!ReadLittleEndian(bits, "a primitive value")) return false;
        out = std::bit_cast<Float>(bits);
        return true;
    }

    // Reads a bare value with no type byte in front. The type comes from the class layout, the
    // array's element type or the byte that a MemberPrimitiveTyped record has just supplied.
    bool ReadPrimitive(PrimitiveType type, Primitive& out) {
        switch (type) {
            case PrimitiveType::Boolean: {
                const std::size_t at = position_;
                std::uint8_t byte = 0;
                if (!ReadByte(byte, "a Boolean")) return false;
                if (byte > 1) return Fail(at, "a Boolean is " + std::to_string(byte) + ", not 0 or 1");
                out = byte == 1;
                return true;
            }
            case PrimitiveType::Byte: return ReadNumber<std::uint8_t>(out);
            case PrimitiveType::Char: {
                Char value;
                if (!ReadChar(value)) return false;
                out = value;
                return true;
            }
            case PrimitiveType::Decimal: {
                Decimal value;
                if (!ReadLengthPrefixedString(value.text, "a Decimal")) return false;
                out = std::move(value);
                return true;
            }
            case PrimitiveType::Double: return ReadFloat<double, std::uint64_t>(out);
            case PrimitiveType::Int16: return ReadNumber<std::int16_t>(out);
            case PrimitiveType::Int32: return ReadNumber<std::int32_t>(out);
            case PrimitiveType::Int64: return ReadNumber<std::int64_t>(out);
            case PrimitiveType::SByte: return ReadNumber<std::int8_t>(out);
            case PrimitiveType::Single: return ReadFloat<float, std::uint32_t>(out);
            case PrimitiveType::TimeSpan: {
                TimeSpan value;
                if (!ReadLittleEndian(value.ticks, "a TimeSpan")) return false;
                out = value;
                return true;
            }
            case PrimitiveType::DateTime: {
                DateTime value;
                if (!ReadLittleEndian(value.raw, "a DateTime")) return false;
                out = value;
                return true;
            }
            case PrimitiveType::UInt16: return ReadNumber<std::uint16_t>(out);
            case PrimitiveType::UInt32: return ReadNumber<std::uint32_t>(out);
            case PrimitiveType::UInt64: return ReadNumber<std::uint64_t>(out);
            // Null, String and codes outside the enumeration end here.
            default:
                return Fail(position_, "primitive type " + std::to_string(static_cast<int>(type)) + " has no raw form");
        }
    }

    // Reads 17 bytes: the record type at offset 0, then the root id at 1, the header id at 5 and
    // the version at 9 and 13. The fixed offsets in the errors below depend on this being the
    // first read.
    bool ReadHeader() {
        std::uint8_t type = 0;
        if (!ReadByte(type, "the stream header")) return false;
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            return Fail(0, "the stream does not start with a header record");
        }
        std::int32_t header_id = 0;
        std::int32_t major = 0;
        std::int32_t minor = 0;
        if (!ReadInt32(root_id_, "the stream header") || !ReadInt32(header_id, "the stream header") ||
            !ReadInt32(major, "the stream header") || !ReadInt32(minor, "the stream header")) {
            return false;
        }
        if (major != wire::kMajorVersion || minor != wire::kMinorVersion) {
            return Fail(9, "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
        }
        // Negative ids mark structs held in place and Register refuses 0, so neither can name a
        // root.
        if (root_id_ <= 0) return Fail(1, "root id " + std::to_string(root_id_) + " is not a positive object id");
        return true;
    }

    // Walks the top-level records. Running out of bytes before MessageEnd is an error, while bytes
    // after it are not looked at.
    bool ReadStream() {
        if (!ReadHeader()) return false;
        for (;;) {
            const std::size_t at = position_;
            std::uint8_t type = 0;
            if (!ReadByte(type, "the stream before its MessageEnd record")) return false;
            switch (static_cast<RecordType>(type)) {
                case RecordType::MessageEnd: return true;
                case RecordType::BinaryLibrary:
                    if (!ReadLibrary()) return false;
                    break;
                default: {
                    // The object is already in the document and in objects_, so the top level has
                    // no use for the returned pointer.
                    Value ignored;
                    if (!ReadObjectRecord(type, at, 0, ignored)) return false;
                }
            }
        }
    }

    // Called at the top level and also from ReadValues, because a library record may stand right
    // before the value that needs it.
    bool ReadLibrary() {
        const std::size_t at = position_;
        std::int32_t id = 0;
        std::string name;
        if (!ReadInt32(id, "a library record") || !ReadLengthPrefixedString(name, "a library name")) return false;
        if (!libraries_.emplace(id, std::move(name)).second) {
            return Fail(at, "library id " + std::to_string(id) + " is defined twice");
        }
        return true;
    }

    // Replaces the id by the library's name at once, so layouts and type details carry no ids. The
    // library record must therefore come earlier in the stream.
    bool ReadLibraryReference(std::string& out) {
        const std::size_t at = position_;
        std::int32_t id = 0;
        if (!ReadInt32(id, "a library id")) return false;
        const auto found = libraries_.find(id);
        if (found == libraries_.end())
            return Fail(at, "library id " + std::to_string(id) + " is not defined before its use");
        out = found->second;
        return true;
    }

    // Negative ids are accepted and share the table with the others, so a duplicate is caught
    // among structs too.
    bool Register(std::int32_t id, std::size_t at, Value object) {
        if (id == 0) return Fail(at, "object id 0 is not allowed");
        if (!objects_.emplace(id, object).second)
            return Fail(at, "object id " + std::to_string(id) + " is defined twice");
        return true;
    }

    // Reads a record that defines an object (a string, a class instance or an
    // array) whose type byte has just been read at offset `at`.
    bool ReadObjectRecord(std::uint8_t type, std::size_t at, std::size_t depth, Value& out) {
        // Bounds the recursion, since every object held in place adds several stack frames. The
        // top level is depth 0, and ReadClassValues and ReadArrayElements add 1 for what they
        // contain.
        if (depth > kMaxDepth) return Fail(at, "records nest deeper than " + std::to_string(kMaxDepth));
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryObjectString: {
                std::int32_t id = 0;
                String string;
                if (!ReadInt32(id, "a string record") || !ReadLengthPrefixedString(string.text, "a string"))
                    return false;
                out = document_.Add(std::move(string));
                return Register(id, at, out);
            }
            case RecordType::ClassWithId: {
                std::int32_t id = 0;
                std::int32_t metadata_id = 0;
                if (!ReadInt32(id, "a class record") || !ReadInt32(metadata_id, "a class record")) return false;
                // This record carries no names or types: it borrows the layout of an earlier class
                // record, found by the id of the object that record defined.
                const auto found = metadata_.find(metadata_id);
                if (found == metadata_.end()) {
                    return Fail(at, "class metadata " + std::to_string(metadata_id) + " is not defined before its use");
                }
                return ReadClassValues(id, at, found->second, depth, out);
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return ReadClassRecord(static_cast<RecordType>(type), at, depth, out);
            case RecordType::BinaryArray: return ReadBinaryArray(at, depth, out);
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return ReadSingleArray(static_cast<RecordType>(type), at, depth, out);
            // Spelled out so that a known record in the wrong place gets a different message from
            // an unknown byte. ReadStream and ReadValues handle the ones they allow before calling
            // here.
            case RecordType::SerializedStreamHeader:
            case RecordType::MemberPrimitiveTyped:
            case RecordType::MemberReference:
            case RecordType::ObjectNull:
            case RecordType::MessageEnd:
            case RecordType::BinaryLibrary:
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: return Fail(at, "record type " + Hex(type) + " cannot stand here");
        }
        return Fail(at, "unknown record type " + Hex(type));
    }

    // The four class records share one byte order: id, name, member count, member names, then
    // types if present, then the library id unless it is a system class. The reads below must keep
    // that order.
    bool ReadClassRecord(RecordType type, std::size_t at, std::size_t depth, Value& out) {
        std::int32_t id = 0;
        std::int32_t member_count = 0;
        auto layout = std::make_shared<ClassLayout>();
        if (!ReadInt32(id, "a class record") || !ReadLengthPrefixedString(layout->name, "a class name")) return false;
        const std::size_t count_at = position_;
        if (!ReadCount(member_count, "the member count")) return false;
        const auto count = static_cast<std::size_t>(member_count);
        // Each member needs at least its one-byte name length.
        if (count > Left()) return Fail(count_at, std::to_string(count) + " members do not fit in the bytes left");
        layout->members.resize(count);
        for (Member& member : layout->members) {
            if (!ReadLengthPrefixedString(member.name, "a member name")) return false;
        }
        // Without type information the members keep TypeInfo's default, Object, so ReadClassValues
        // expects a full record for each.
        const bool typed =
            type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
        if (typed && !ReadMemberTypes(layout->members)) return false;
        if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
            layout->library.emplace();
            if (!ReadLibraryReference(*layout->library)) return false;
        }
        std::shared_ptr<const ClassLayout> shared = std::move(layout);
        // Entered before the values are read, because a member may hold another instance of the
        // same class in place whose ClassWithId record names this id, as in a chain of nodes.
        if (!metadata_.emplace(id, shared).second)
            return Fail(at, "object id " + std::to_string(id) + " is defined twice");
        return ReadClassValues(id, at, std::move(shared), depth, out);
    }

    // MemberTypeInfo: every member's BinaryType first, then the extra info of those that have one.
    bool ReadMemberTypes(std::vector<Member>& members) {
        if (!Need(members.size(), "the member types")) return false;
        for (Member& member : members) {
            if (!ReadBinaryType(member.type.type, "member type")) return false;
        }
        // With the codes 0, 1, 0 two primitive type bytes follow, for the first and third members;
        // the String between them adds nothing.
        for (Member& member : members) {
            if (!ReadTypeDetails(member.type)) return false;
        }
        return true;
    }

    // Serves class members and the elements of a BinaryArray alike; info.type must be set first,
    // as it decides which bytes follow.
    bool ReadTypeDetails(TypeInfo& info) {
        switch (info.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: return ReadPrimitiveType(info.primitive, "primitive type");
            case BinaryType::SystemClass: return ReadLengthPrefixedString(info.class_name, "a class name");
            case BinaryType::Class:
                return ReadLengthPrefixedString(info.class_name, "a class name") && ReadLibraryReference(info.library);
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray: return true;
        }
        // Not reached for a type that came through ReadBinaryType, since every code it admits has
        // a case above.
        return Fail(position_, "member type is unknown");
    }

    bool ReadClassValues(std::int32_t id, std::size_t at, std::shared_ptr<const ClassLayout> layout, std::size_t depth,
                         Value& out) {
        // Taken first, because the next statement moves the layout away.
        const std::size_t count = layout->members.size();
        // A negative id is what marks a struct. The pointer stays valid while nested records add
        // further classes to the deque.
        Class* object = document_.Add(Class{std::move(layout), {}, id < 0});
        out = object;
        if (!Register(id, at, out)) return false;
        // A repeated layout can name more members than the stream has bytes. Each value takes at
        // least one byte, so a larger reservation could never be filled.
        object->values.reserve(std::min(count, Left()));
        // Each turn appends exactly one value, which keeps values[i] paired with members[i].
        // Passing in_array as false makes ReadValues refuse runs of nulls, which would break the
        // pairing.
        for (std::size_t i = 0; i < count; ++i) {
            const TypeInfo& type = object->layout->members[i].type;
            // A member declared Primitive is stored bare; the others begin with a record type
            // byte.
            if (type.type == BinaryType::Primitive) {
                Primitive value;
                if (!ReadPrimitive(type.primitive, value)) return false;
                object->values.emplace_back(std::move(value));
            } else if (!ReadValues(object->values, 1, false, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    // Limits the elements of all arrays together. A run of nulls lets a few bytes stand for a vast
    // number of elements, so the stream's size alone is no bound.
    bool ClaimElements(std::size_t count, std::size_t at) {
        // elements_claimed_ never exceeds the limit, so the subtraction cannot wrap, whereas
        // adding count first might.
        if (count > kMaxArrayElements - elements_claimed_) {
            return Fail(at, "arrays hold more than " + std::to_string(kMaxArrayElements) + " elements in all");
        }
        elements_claimed_ += count;
        return true;
    }

    // The short form for one dimension without lower bounds. The record type implies the element
    // type, except for primitives, whose type byte follows the length.
    bool ReadSingleArray(RecordType type, std::size_t at, std::size_t depth, Value& out) {
        std::int32_t id = 0;
        std::int32_t length = 0;
        Array array;
        if (!ReadInt32(id, "an array record")) return false;
        const std::size_t length_at = position_;
        if (!ReadCount(length, "the array length")) return false;
        array.lengths = {length};
        if (type == RecordType::ArraySinglePrimitive) {
            array.element.type = BinaryType::Primitive;
            if (!ReadPrimitiveType(array.element.primitive, "element type")) return false;
        } else {
            array.element.type = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        }
        return ReadArrayElements(id, at, length_at, std::move(array), depth, out);
    }

    bool ReadBinaryArray(std::size_t at, std::size_t depth, Value& out) {
        std::int32_t id = 0;
        std::uint8_t shape = 0;
        std::int32_t rank = 0;
        Array array;
        if (!ReadInt32(id, "an array record")) return false;
        const std::size_t shape_at = position_;
        if (!ReadByte(shape, "an array record")) return false;
        array.shape = static_cast<ArrayShape>(shape);
        if (!wire::IsKnown(array.shape)) return Fail(shape_at, "array type " + std::to_string(shape) + " is unknown");
        const std::size_t rank_at = position_;
        if (!ReadInt32(rank, "an array record")) return false;
        // Tested before the rank is cast to std::size_t and used as a vector size.
        if (!wire::RankFits(array.shape, rank)) {
            return Fail(rank_at, "array rank " + std::to_string(rank) + " does not fit its array type");
        }
        const std::size_t lengths_at = position_;
        std::uint64_t total = 1;
        array.lengths.resize(static_cast<std::size_t>(rank));
        for (std::int32_t& length : array.lengths) {
            if (!ReadCount(length, "an array length")) return false;
            total *= static_cast<std::uint64_t>(length);
            // Tested after every factor: both operands fit in 31 bits, so the 64-bit product
            // cannot overflow first. Two lengths of 50000 give 2500000000, above 2147483647, and
            // fail.
            if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return Fail(lengths_at, "array dimensions multiply past the largest array");
            }
        }
        // The bounds come after all the lengths. They are kept with the array but do not change
        // how many elements follow.
        if (wire::HasLowerBounds(array.shape)) {
            array.lower_bounds.resize(array.lengths.size());
            for (std::int32_t& bound : array.lower_bounds) {
                if (!ReadInt32(bound, "an array lower bound")) return false;
            }
        }
        if (!ReadBinaryType(array.element.type, "element type")) return false;
        if (!ReadTypeDetails(array.element)) return false;
        return ReadArrayElements(id, at, lengths_at, std::move(array), depth, out);
    }

    // The common end of both array readers. It expects the lengths and element type to be
    // complete, and length_at to point at the lengths for its errors.
    bool ReadArrayElements(std::int32_t id, std::size_t at, std::size_t length_at, Array array, std::size_t depth,
                           Value& out) {
        // Lengths 2 and 3 give 6 elements, while a zero length gives none and the loop below reads
        // nothing. The product stays in range, as ReadBinaryArray has bounded it and
        // ReadSingleArray has one factor.
        std::size_t count = 1;
        for (std::int32_t length : array.lengths) count *= static_cast<std::size_t>(length);
        if (!ClaimElements(count, length_at)) return false;
        const bool primitive = array.element.type == BinaryType::Primitive;
        // Dividing avoids an overflow in count times size: with 10 bytes left and a minimum of 4
        // bytes each, at most 2 elements pass.
        if (primitive && count > Left() / wire::MinimumSize(array.element.primitive)) {
            return Fail(length_at, std::to_string(count) + " elements do not fit in the bytes left");
        }
        Array* object = document_.Add(std::move(array));
        out = object;
        if (!Register(id, at, out)) return false;
        // Remains valid through nested reads, because the array already sits at its final address
        // in the document.
        std::vector<Value>& elements = object->elements;
        elements.reserve(std::min(count, Left()));
        // Watches the size instead of counting turns, since one run of nulls may add many
        // elements. A successful call adds at least one, so the loop makes progress.
        while (elements.size() < count) {
            if (primitive) {
                Primitive value;
                if (!ReadPrimitive(object->element.primitive, value)) return false;
                elements.emplace_back(std::move(value));
            } else if (!ReadValues(elements, count - elements.size(), true, depth + 1)) {
                return false;
            }
        }
        return true;
    }

    // Reads one value record into `slots`: a null (or, in arrays, a run of at most
    // `room` nulls), a reference, a typed primitive or an object held in place.
    bool ReadValues(std::vector<Value>& slots, std::size_t room, bool in_array, std::size_t depth) {
        // Goes round again only after a library record, which yields no value; the other cases
        // return.
        for (;;) {
            const std::size_t at = position_;
            std::uint8_t type = 0;
            if (!ReadByte(type, "a value")) return false;
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    if (!ReadLibrary()) return false;
                    continue;
                case RecordType::ObjectNull: slots.emplace_back(Null{}); return true;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!in_array) return Fail(at, "a run of nulls outside an array");
                    std::size_t count = 0;
                    if (static_cast<RecordType>(type) == RecordType::ObjectNullMultiple256) {
                        std::uint8_t short_count = 0;
                        if (!ReadByte(short_count, "a run of nulls")) return false;
                        count = short_count;
                    } else {
                        std::int32_t long_count = 0;
                        if (!ReadCount(long_count, "a run of nulls")) return false;
                        count = static_cast<std::size_t>(long_count);
                    }
                    // A run of 0 would add no value, and one longer than room would push the array
                    // past its declared count: with 3 of 5 elements read, at most 2 nulls are
                    // accepted.
                    if (count == 0 || count > room) {
                        return Fail(at, "a run of " + std::to_string(count) + " nulls does not fit the " +
                                            std::to_string(room) + " elements left");
                    }
                    slots.resize(slots.size() + count, Null{});
                    return true;
                }
                case RecordType::MemberReference: {
                    std::int32_t id = 0;
                    if (!ReadInt32(id, "a reference")) return false;
                    // The index is taken before the placeholder is appended, so it names the slot
                    // that the next line creates.
                    fixups_.push_back(Fixup{&slots, slots.size(), id, at});
                    slots.emplace_back(Null{});
                    return true;
                }
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType primitive_type{};
                    Primitive value;
                    if (!ReadPrimitiveType(primitive_type, "primitive type") || !ReadPrimitive(primitive_type, value)) {
                        return false;
                    }
                    slots.emplace_back(std::move(value));
                    return true;
                }
                default: {
                    Value object;
                    if (!ReadObjectRecord(type, at, depth, object)) return false;
                    slots.push_back(object);
                    return true;
                }
            }
        }
    }

    // Runs after the whole stream has been read, so forward references and cycles need just one
    // lookup each.
    bool ResolveReferences() {
        const auto root = objects_.find(root_id_);
        if (root == objects_.end()) return Fail(1, "root object " + std::to_string(root_id_) + " is never defined");
        document_.root = root->second;
        for (const Fixup& fixup : fixups_) {
            // Structs are in objects_ too, so without this test a reference to a negative id could
            // succeed.
            if (fixup.id < 0) {
                return Fail(fixup.offset, "reference to " + std::to_string(fixup.id) +
                                              ", a struct held in place, which cannot be referred to");
            }
            const auto target = objects_.find(fixup.id);
            if (target == objects_.end()) {
                return Fail(fixup.offset,
                            "reference to object " + std::to_string(fixup.id) + ", which is never defined");
            }
            (*fixup.slots)[fixup.index] = target->second;
        }
        return true;
    }

    // A borrowed view that must outlive the run. Text is copied out of it, so the document does
    // not depend on it afterwards.
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::optional<Error> error_;
    std::int32_t root_id_ = 0;
    Document document_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Objects by id, structs included; the pointers lead into document_.
    std::unordered_map<std::int32_t, Value> objects_;
    // Layouts by the id of the object whose record spelled them out, shared by the instances that
    // reuse them.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> metadata_;
    std::vector<Fixup> fixups_;
    std::size_t elements_claimed_ = 0;
};

}  // namespace

// Turns a failed allocation into an Error like those for malformed input. The partly filled
// document dies with the Reader, and other exceptions pass through.
Result<Document> Read(std::span<const std::uint8_t> bytes) {
    try {
        return Reader(bytes).Run();
    } catch (const std::bad_alloc&) {
        // The reading position is gone with the Reader by now, so the offset is simply 0.
        return Error{0, "out of memory"};
    }
}

}  // namespace nrbf
