#pragma once

// The record model of an MS-NRBF stream (what .NET's BinaryFormatter writes).
//
// A Document owns every object of one stream: strings, class instances and
// arrays. Values point at objects by raw pointer, so shared objects and cycles
// (a node whose parent points back at it) are plain pointers into the document's
// tables and die with the document. Object ids are not kept: the reader resolves
// them and the writer hands out new ones in .NET's order.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nrbf {

// The wire values of PrimitiveTypeEnumeration. Null and String name what a
// Value already holds (Null, String*); the format allows neither as the type of
// a raw primitive, so records that carry a primitive type reject them.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// The wire values of BinaryTypeEnumeration: how a member or array element is typed.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The wire values of BinaryArrayTypeEnumeration.
enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// A UTF-16 code unit of the Basic Multilingual Plane (surrogates have no
// single-character UTF-8 form, so they are not representable).
struct Char {
    char16_t code = 0;
    auto operator<=>(const Char&) const = default;
};

// .NET writes a Decimal member as its invariant text, e.g. "3.1415927".
struct Decimal {
    std::string text;
    auto operator<=>(const Decimal&) const = default;
};

struct TimeSpan {
    std::int64_t ticks = 0;
    auto operator<=>(const TimeSpan&) const = default;
};

// The raw 64 bits: ticks in bits 0-61, the kind (0 unspecified, 1 UTC, 2 local) in bits 62-63.
struct DateTime {
    std::uint64_t raw = 0;
    std::int64_t ticks() const { return static_cast<std::int64_t>(raw & 0x3FFF'FFFF'FFFF'FFFFULL); }
    int kind() const { return static_cast<int>(raw >> 62); }
    auto operator<=>(const DateTime&) const = default;
};

// One alternative per value type of PrimitiveType, in the enumeration's order.
using Primitive = std::variant<bool, std::uint8_t, Char, Decimal, double, std::int16_t, std::int32_t, std::int64_t,
                               std::int8_t, float, TimeSpan, DateTime, std::uint16_t, std::uint32_t, std::uint64_t>;

PrimitiveType TypeOf(const Primitive& value);

struct String;
struct Class;
struct Array;

struct Null {
    bool operator==(const Null&) const = default;
};

using Value = std::variant<Null, Primitive, String*, Class*, Array*>;

// How a member or an array's elements are declared. `primitive` is used by
// Primitive and PrimitiveArray, `class_name` by SystemClass and Class,
// `library` by Class only.
struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;
    std::string class_name;
    std::string library;
    auto operator<=>(const TypeInfo&) const = default;
};

TypeInfo PrimitiveTypeInfo(PrimitiveType type);
TypeInfo PrimitiveArrayTypeInfo(PrimitiveType type);
TypeInfo ClassTypeInfo(std::string class_name, std::string library);
inline TypeInfo TypeInfoOf(BinaryType type) {
    return TypeInfo{type, PrimitiveType::Null, {}, {}};
}

struct Member {
    std::string name;
    TypeInfo type;
    auto operator<=>(const Member&) const = default;
};

// The metadata of a class record. Objects of one class share one layout.
// A class without a library is a system (mscorlib) class.
struct ClassLayout {
    std::string name;
    std::optional<std::string> library;
    std::vector<Member> members;
    auto operator<=>(const ClassLayout&) const = default;
};

struct String {
    std::string text;  // the bytes as stored: UTF-8 when written by .NET, not validated
};

struct Class {
    std::shared_ptr<const ClassLayout> layout;
    std::vector<Value> values;  // one per layout member, in member order
    // A struct: written in place where it is used, with a negative id, never referred to.
    bool value_type = false;

    // The value of the first member of that name, or nullptr when there is none.
    const Value* Find(std::string_view member) const;
};

struct Array {
    ArrayShape shape = ArrayShape::Single;
    TypeInfo element;
    std::vector<std::int32_t> lengths;       // one per dimension
    std::vector<std::int32_t> lower_bounds;  // one per dimension for the *Offset shapes, else empty
    std::vector<Value> elements;             // row-major: the last index varies fastest
};

// Typed views of a value: nullptr when the value holds something else.
template <class T>
const T* AsPrimitive(const Value& value) {
    const auto* primitive = std::get_if<Primitive>(&value);
    return primitive ? std::get_if<T>(primitive) : nullptr;
}
const String* AsString(const Value& value);
const Class* AsClass(const Value& value);
const Array* AsArray(const Value& value);

// Owns the objects of one stream; addresses stay valid for the document's life,
// also when the document is moved.
class Document {
public:
    Document() = default;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    String* Add(String string);
    Class* Add(Class object);
    Array* Add(Array array);

    // A class object of that layout with every member null.
    Class* AddClass(std::shared_ptr<const ClassLayout> layout, bool value_type = false);

    Value root;

private:
    std::deque<String> strings_;
    std::deque<Class> classes_;
    std::deque<Array> arrays_;
};

// Where and why a stream could not be read or written.
struct Error {
    std::size_t offset = 0;
    std::string message;
    std::string Describe() const;  // "byte 123: <message>"
};

template <class T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    const Error& error() const { return std::get<Error>(state_); }

private:
    std::variant<T, Error> state_;
};

}  // namespace nrbf
