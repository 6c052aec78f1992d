#pragma once

// Helpers shared by the nrbf tests: vector files, graph navigation that reports
// a wrong shape as a test failure, and a structural comparison of two graphs.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "nrbf/model.hpp"

namespace nrbf::testing {

std::filesystem::path VectorDirectory();
std::vector<std::filesystem::path> VectorFiles();  // every .nrbf file there, sorted
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
std::vector<std::uint8_t> ReadVector(std::string_view file_name);

// Navigation: a missing member, a wrong kind or an index out of range adds a
// failure and yields a null value, so one broken path fails one assertion.
const Value& Get(const Value& object, std::string_view member);
const Value& At(const Value& array, std::size_t index);
std::string Text(const Value& value);  // the text of a string, or "<not a string>"
std::string ClassName(const Value& value);

template <class T>
T PrimitiveOf(const Value& value) {
    if (const T* primitive = AsPrimitive<T>(value)) return *primitive;
    ADD_FAILURE() << "value is not a primitive of the expected type";
    return T{};
}

// Builds a stream byte by byte for records no vector covers, or covers wrongly.
class StreamBuilder {
public:
    StreamBuilder& Byte(std::uint8_t value);
    StreamBuilder& Int32(std::int32_t value);
    StreamBuilder& Text(std::string_view text);  // a LengthPrefixedString
    StreamBuilder& Raw(std::initializer_list<std::uint8_t> bytes);
    StreamBuilder& Header(std::int32_t root_id = 1);
    StreamBuilder& Library(std::int32_t id, std::string_view name = "Tests");
    // ClassWithMembersAndTypes header with every member typed Object, or SystemClass... when library_id is 0.
    StreamBuilder& ObjectClass(std::int32_t id, std::string_view name, std::vector<std::string> members,
                               std::int32_t library_id);
    StreamBuilder& End();
    std::vector<std::uint8_t> bytes;
};

// True when both graphs have the same shape and values, and objects shared in
// one are shared in the same way in the other. Strings compare by text.
::testing::AssertionResult SameGraph(const Value& expected, const Value& actual);

}  // namespace nrbf::testing
