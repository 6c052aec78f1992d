/*
 * Builds type descriptors, gives typed views of a Value and fills the Document's object tables.
 * Objects enter through Document::Add, which hands back the pointer that Values then hold; the As
 * functions turn such a Value back into that pointer, or nullptr.
 */
#include "nrbf/model.hpp"

#include <array>

namespace nrbf {

// The variant index cannot simply be cast, because the wire numbers start at 1 and skip 4: Decimal
// sits at index 3 but has wire value 5.
PrimitiveType TypeOf(const Primitive& value) {
    // Indexed by the alternative's position in Primitive.
    static constexpr std::array<PrimitiveType, std::variant_size_v<Primitive>> kTypes = {
        PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::Char,     PrimitiveType::Decimal,
        PrimitiveType::Double,  PrimitiveType::Int16,  PrimitiveType::Int32,    PrimitiveType::Int64,
        PrimitiveType::SByte,   PrimitiveType::Single, PrimitiveType::TimeSpan, PrimitiveType::DateTime,
        PrimitiveType::UInt16,  PrimitiveType::UInt32, PrimitiveType::UInt64,
    };
    return kTypes[value.index()];
}

TypeInfo PrimitiveTypeInfo(PrimitiveType type) {
    return TypeInfo{BinaryType::Primitive, type, {}, {}};
}

TypeInfo PrimitiveArrayTypeInfo(PrimitiveType type) {
    return TypeInfo{BinaryType::PrimitiveArray, type, {}, {}};
}

TypeInfo ClassTypeInfo(std::string class_name, std::string library) {
    return TypeInfo{BinaryType::Class, PrimitiveType::Null, std::move(class_name), std::move(library)};
}

const Value* Class::Find(std::string_view member) const {
    // Stops at the shorter of the two lists, so an object whose values are still being filled can
    // be searched.
    for (std::size_t i = 0; i < layout->members.size() && i < values.size(); ++i) {
        if (layout->members[i].name == member) return &values[i];
    }
    return nullptr;
}

const String* AsString(const Value& value) {
    const auto* string = std::get_if<String*>(&value);
    return string ? *string : nullptr;
}

const Class* AsClass(const Value& value) {
    const auto* object = std::get_if<Class*>(&value);
    return object ? *object : nullptr;
}

const Array* AsArray(const Value& value) {
    const auto* array = std::get_if<Array*>(&value);
    return array ? *array : nullptr;
}

String* Document::Add(String string) {
    // A deque does not move its elements when it grows at the end, so pointers handed out earlier
    // stay good.
    return &strings_.emplace_back(std::move(string));
}

Class* Document::Add(Class object) {
    return &classes_.emplace_back(std::move(object));
}

Array* Document::Add(Array array) {
    return &arrays_.emplace_back(std::move(array));
}

Class* Document::AddClass(std::shared_ptr<const ClassLayout> layout, bool value_type) {
    // Sized before the layout is moved from; a default Value holds its first alternative, Null.
    std::vector<Value> values(layout->members.size());
    return Add(Class{std::move(layout), std::move(values), value_type});
}

std::string Error::Describe() const {
    return "byte " + std::to_string(offset) + ": " + message;
}

}  // namespace nrbf
