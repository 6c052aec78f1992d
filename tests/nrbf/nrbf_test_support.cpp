/*
 * Loads test vectors from disk, looks into decoded graphs, assembles streams from little-endian
 * pieces and compares two graphs. The builder methods append to one public byte vector and return
 * the builder, so chained calls read in stream order. SameGraph starts a GraphComparison at the
 * two roots; each class or array met for the first time queues its children, and the first
 * difference ends the loop and becomes the assertion message. Classes and arrays are told apart by
 * address, so both graphs must stay alive and unchanged while they are compared.
 */
#include "nrbf_test_support.hpp"

#include <algorithm>
#include <bit>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <tuple>
#include <utility>

namespace nrbf::testing {

std::filesystem::path VectorDirectory() {
    return std::filesystem::path(BAKEHOUSE_TEST_DATA_DIR) / "nrbf-vectors";
}

std::vector<std::filesystem::path> VectorFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(VectorDirectory())) {
        if (entry.path().extension() == ".nrbf") files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes every run visit the files in the
    // same sequence.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A failed open records a failure and carries on, because the fatal ASSERT macros need a
    // function returning void. The iterators then find nothing and the result is empty.
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> ReadVector(std::string_view file_name) {
    return ReadBytes(VectorDirectory() / file_name);
}

namespace {

// Get and At return references, so their fallback needs static storage; a local null would dangle
// on return.
const Value kMissing = Null{};

}  // namespace

const Value& Get(const Value& object, std::string_view member) {
    const Class* instance = AsClass(object);
    if (!instance) {
        ADD_FAILURE() << "not a class object where member " << member << " was expected";
        return kMissing;
    }
    const Value* value = instance->Find(member);
    if (!value) {
        ADD_FAILURE() << "class " << instance->layout->name << " has no member " << member;
        return kMissing;
    }
    return *value;
}

// The result refers into the array's own elements, so the array must outlive it. The null test
// stands first in the condition, which keeps a value of another kind from being dereferenced.
const Value& At(const Value& array, std::size_t index) {
    const Array* items = AsArray(array);
    if (!items || index >= items->elements.size()) {
        ADD_FAILURE() << "no array element " << index;
        return kMissing;
    }
    return items->elements[index];
}

std::string Text(const Value& value) {
    const String* string = AsString(value);
    return string ? string->text : "<not a string>";
}

std::string ClassName(const Value& value) {
    const Class* instance = AsClass(value);
    return instance ? instance->layout->name : "<not a class object>";
}

StreamBuilder& StreamBuilder::Byte(std::uint8_t value) {
    bytes.push_back(value);
    return *this;
}

// Appends the low byte first, shifting an unsigned copy of the bits: -3 is 0xFFFFFFFD and becomes
// FD FF FF FF.
StreamBuilder& StreamBuilder::Int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    return *this;
}

// The length counts bytes, not characters, and goes out in groups of seven bits, lowest first,
// with the high bit set while more follow. A length of 300 gives AC 02: 300 | 0x80 cut to a byte
// is AC, and 300 >> 7 is 2.
StreamBuilder& StreamBuilder::Text(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    for (; length >= 0x80; length >>= 7) bytes.push_back(static_cast<std::uint8_t>(length | 0x80));
    bytes.push_back(static_cast<std::uint8_t>(length));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
}

StreamBuilder& StreamBuilder::Raw(std::initializer_list<std::uint8_t> raw) {
    bytes.insert(bytes.end(), raw);
    return *this;
}

// After the record type come the root id, a header id of -1 and the format version as major 1,
// minor 0, 17 bytes in all.
StreamBuilder& StreamBuilder::Header(std::int32_t root_id) {
    return Byte(0x00).Int32(root_id).Int32(-1).Int32(1).Int32(0);
}

StreamBuilder& StreamBuilder::Library(std::int32_t id, std::string_view name) {
    return Byte(0x0C).Int32(id).Text(name);
}

// Writes metadata only: all names, then all type bytes, then the library id if there is one. The
// caller must append one value per member afterwards, in the same order.
StreamBuilder& StreamBuilder::ObjectClass(std::int32_t id, std::string_view name, std::vector<std::string> members,
                                          std::int32_t library_id) {
    Byte(library_id == 0 ? 0x04 : 0x05).Int32(id).Text(name).Int32(static_cast<std::int32_t>(members.size()));
    for (const std::string& member : members) Text(member);
    for (std::size_t i = 0; i < members.size(); ++i) Byte(static_cast<std::uint8_t>(BinaryType::Object));
    return library_id == 0 ? *this : Int32(library_id);
}

StreamBuilder& StreamBuilder::End() {
    return Byte(0x0B);
}

namespace {

// Floating-point values compare by bits, so a NaN equals the same NaN while 0.0 and -0.0 differ;
// == would decide both the other way. The index check comes first because std::get throws on a
// different alternative.
bool SamePrimitive(const Primitive& left, const Primitive& right) {
    if (left.index() != right.index()) return false;
    if (const auto* number = std::get_if<double>(&left)) {
        return std::bit_cast<std::uint64_t>(*number) == std::bit_cast<std::uint64_t>(std::get<double>(right));
    }
    if (const auto* number = std::get_if<float>(&left)) {
        return std::bit_cast<std::uint32_t>(*number) == std::bit_cast<std::uint32_t>(std::get<float>(right));
    }
    return left == right;
}

// Walks both graphs side by side, pairing objects one to one.
class GraphComparison {
public:
    // An explicit stack replaces recursion, so deep graphs do not use up the call stack. The last
    // child is compared first: if root.a and root.b hold different numbers, root.b is reported.
    std::string Compare(const Value& expected, const Value& actual) {
        pending_.emplace_back(&expected, &actual, "root");
        while (!pending_.empty()) {
            // The entry is copied, since pop_back destroys it and CompareValue may push new ones.
            auto [left, right, path] = pending_.back();
            pending_.pop_back();
            if (!CompareValue(*left, *right, path)) return difference_;
        }
        return {};
    }

private:
    bool Differ(const std::string& path, const std::string& what) {
        difference_ = path + ": " + what;
        return false;
    }

    // Pairs two objects; false when either is already paired with another one.
    bool Pair(const void* left, const void* right, const std::string& path, bool& first_visit) {
        // emplace keeps an existing partner, so a conflict shows up as a mismatch below. Both
        // directions are needed: if A and B on the left both met X on the right, the forward map
        // would accept them, but the backward map already ties X to A.
        const auto [forward, new_left] = forward_.emplace(left, right);
        const auto [backward, new_right] = backward_.emplace(right, left);
        if (forward->second != right || backward->second != left) return Differ(path, "objects are shared differently");
        first_visit = new_left && new_right;
        return true;
    }

    bool CompareValue(const Value& left, const Value& right, const std::string& path) {
        // The branches below depend on this check, as they dereference the right side without
        // testing it.
        if (left.index() != right.index()) return Differ(path, "values of different kinds");
        if (const auto* primitive = std::get_if<Primitive>(&left)) {
            return SamePrimitive(*primitive, std::get<Primitive>(right)) || Differ(path, "primitives differ");
        }
        if (const String* string = AsString(left)) {
            return string->text == AsString(right)->text || Differ(path, "texts differ");
        }
        if (const Class* object = AsClass(left)) return CompareClass(*object, *AsClass(right), path);
        if (const Array* array = AsArray(left)) return CompareArray(*array, *AsArray(right), path);
        return true;
    }

    bool CompareClass(const Class& left, const Class& right, const std::string& path) {
        bool first_visit = false;
        if (!Pair(&left, &right, path, first_visit)) return false;
        // A known pair has its children queued already; stopping here also ends cycles.
        if (!first_visit) return true;
        if (*left.layout != *right.layout) return Differ(path, "class layouts differ");
        if (left.value_type != right.value_type) return Differ(path, "one is a struct, the other is not");
        // The loop indexes both sides by the left count, so the counts must agree first.
        if (left.values.size() != right.values.size()) return Differ(path, "value counts differ");
        for (std::size_t i = 0; i < left.values.size(); ++i) {
            pending_.emplace_back(&left.values[i], &right.values[i], path + "." + left.layout->members[i].name);
        }
        return true;
    }

    bool CompareArray(const Array& left, const Array& right, const std::string& path) {
        bool first_visit = false;
        if (!Pair(&left, &right, path, first_visit)) return false;
        if (!first_visit) return true;
        // Lengths are compared besides the element count, since 2 by 3 and 3 by 2 arrays both hold
        // six elements.
        if (left.shape != right.shape || left.element != right.element || left.lengths != right.lengths ||
            left.lower_bounds != right.lower_bounds || left.elements.size() != right.elements.size()) {
            return Differ(path, "array shapes differ");
        }
        for (std::size_t i = 0; i < left.elements.size(); ++i) {
            pending_.emplace_back(&left.elements[i], &right.elements[i], path + "[" + std::to_string(i) + "]");
        }
        return true;
    }

    std::vector<std::tuple<const Value*, const Value*, std::string>> pending_;
    // Maps each visited object on the expected side to its partner; backward_ holds the same pairs
    // reversed.
    std::map<const void*, const void*> forward_;
    std::map<const void*, const void*> backward_;
    std::string difference_;
};

}  // namespace

::testing::AssertionResult SameGraph(const Value& expected, const Value& actual) {
    const std::string difference = GraphComparison().Compare(expected, actual);
    if (difference.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference;
}

}  // namespace nrbf::testing
